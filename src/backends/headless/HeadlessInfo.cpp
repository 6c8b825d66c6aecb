// The headless backend lives here; see HeadlessApp.
