#pragma once

// The XML preference files (an application file and a user file) beside the S-expression
// preference file. They are not read or written yet: saveUserFile touches no file and answers
// false. All static.
class FPreferenceServer {
public:
  FPreferenceServer() = delete;

  static bool saveUserFile() { return false; }
};
