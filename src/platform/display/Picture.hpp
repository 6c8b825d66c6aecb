#pragma once
#include <memory>
#include <string>

namespace platform {

// A decoded library picture (an SVG or PNG file of the assets). Its size is
// read from the file itself, so the headless game knows every width and height
// without decoding pixels; a renderer decodes the pixels once and shares them
// between every clip that shows the picture.
class Picture {
 public:
  Picture(std::string name, std::string path, double width, double height)
      : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height) {}
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  double width() const { return width_; }
  double height() const { return height_; }

  // Reads the intrinsic size of an SVG (width/height, else viewBox) or PNG
  // file. Returns false when the file is missing or has no readable size.
  static bool readSize(const std::string& path, double& width, double& height);

 private:
  std::string name_;
  std::string path_;
  double width_;
  double height_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace platform
