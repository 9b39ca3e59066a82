#pragma once

// The machine diagnosis made at start-up. Nothing is diagnosed yet: generateDiagnosis writes
// nothing.
class VxDiagnosisServer {
public:
  VxDiagnosisServer() = delete;

  static void generateDiagnosis() {}
};
