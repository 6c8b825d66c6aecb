#pragma once
#include <string>
#include <utility>
#include <vector>

#include "shell/Scene.hpp"

namespace murko {

// The records screen: rank title, share of areas opened, complete areas,
// rushes, every zombie gained and the play time, which keeps counting here.
class DataScene : public Scene {
 public:
  DataScene(GameContext& oya, int returnObjNo = 1, int backPosition = 0);
  const char* sceneClass() const override { return "DataScene"; }
  void _start() override;
  void _remove() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  // "HH:MM:SS", hours in full from 100 on.
  static std::string playTimeText(double seconds);
  // The rank title's number (1..12) for these records.
  static int shougouNo(int clear_joukyou, int got_item, int walkUP, int rushCounter);
  // A record line cut into its label and its value, at the space after the label.
  static std::pair<std::string, std::string> splitLine(const std::string& line);

  int returnObjNo;
  int backPosition;
  std::vector<std::string> shougouArray;
  int clear_joukyou = 0;
  int got_item = 0;
  int frameCnt = 0;

 private:
  // Writes a record line into its field and shows it as label and value.
  void writeLine(const char* name, const std::string& line);
  void writePlayTime();
  void tick();
};

}  // namespace murko
