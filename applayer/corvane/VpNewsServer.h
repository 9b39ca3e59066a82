#pragma once

// The check for the product's news at start-up. No news source exists: checkNews reads and
// shows nothing.
class VpNewsServer {
public:
  VpNewsServer() = delete;

  static void checkNews() {}
};
