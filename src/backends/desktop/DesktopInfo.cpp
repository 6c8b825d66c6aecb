// The desktop backend lives here; see DesktopApp.
