#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/QsKey.h"
#include "core/QsKeyArray.h"
#include "kernel/KString.h"

// Build errors and warnings: the outcome of a geometry construction that failed or succeeded
// with reservations. An identifier names the kind of problem; per control (an index chosen by
// the caller, such as the input curve concerned) a record flags points, edges and faces that a
// user interface can highlight. Identifiers map to a name and a help text, localization keys,
// through one process-wide table for errors and one for warnings. The two families share their
// code (VxBuildFlags, VxBuildReport, VxBuildInfo, VxBuildInfoTable) and differ in names only.

// The flagged elements of one control: three bit sets and the sorted indices of their set bits,
// recomputed on demand.
class VxBuildFlags : public QsKey {
public:
  VxBuildFlags() : QsKey(-1) {}
  explicit VxBuildFlags(int control) : QsKey(control) {}
  VxBuildFlags(const VxBuildFlags& other) = default;
  VxBuildFlags& operator=(const VxBuildFlags& other) = default;

  int getControlIndex() const { return getKey(); }
  void setControlIndex(int control) { setKey(control); }

  void genPointFlags(int i) { genFlags(e_points, i); }
  void genPointFlags(const QsBoolArray& bits) { genFlags(e_points, bits); }
  void genPointFlags(const QsArray<int>& indices) { genFlags(e_points, indices); }
  void genEdgeFlags(int i) { genFlags(e_edges, i); }
  void genEdgeFlags(const QsBoolArray& bits) { genFlags(e_edges, bits); }
  void genEdgeFlags(const QsArray<int>& indices) { genFlags(e_edges, indices); }
  void genFaceFlags(int i) { genFlags(e_faces, i); }
  void genFaceFlags(const QsBoolArray& bits) { genFlags(e_faces, bits); }
  void genFaceFlags(const QsArray<int>& indices) { genFlags(e_faces, indices); }

  const QsBoolArray& getPointFlags() const { return m_flags[e_points]; }
  const QsBoolArray& getEdgeFlags() const { return m_flags[e_edges]; }
  const QsBoolArray& getFaceFlags() const { return m_flags[e_faces]; }
  const QsArray<int>& getPointIndices() { return indices(e_points); }
  const QsArray<int>& getEdgeIndices() { return indices(e_edges); }
  const QsArray<int>& getFaceIndices() { return indices(e_faces); }
  bool hasPointFlags() { return !indices(e_points).empty(); }
  bool hasEdgeFlags() { return !indices(e_edges).empty(); }
  bool hasFaceFlags() { return !indices(e_faces).empty(); }
  bool hasFlags() { return hasPointFlags() || hasEdgeFlags() || hasFaceFlags(); }

  void clear();

private:
  enum Kind { e_points = 0, e_edges = 1, e_faces = 2 };
  void genFlags(Kind kind, int i);
  void genFlags(Kind kind, const QsBoolArray& bits);
  void genFlags(Kind kind, const QsArray<int>& list);
  const QsArray<int>& indices(Kind kind);

  QsBoolArray m_flags[3];
  QsArray<int> m_indices[3];
  bool m_upToDate[3] = {true, true, true};
};

class VxBuildErrorFlags : public VxBuildFlags {
public:
  using VxBuildFlags::VxBuildFlags;
};

class VxBuildWarningFlags : public VxBuildFlags {
public:
  using VxBuildFlags::VxBuildFlags;
};

// An identifier (-1 when not set) and owned flag records, at most one per control, in the order
// they were made.
template <class Flags>
class VxBuildReport : public QsKey {
public:
  VxBuildReport() : QsKey(-1) {}
  explicit VxBuildReport(int id) : QsKey(id) {}
  VxBuildReport(const VxBuildReport& other) : QsKey(other) { copyFlags(other); }
  VxBuildReport& operator=(const VxBuildReport& other) {
    if (&other == this) return *this;
    clearFlags();
    setKey(other.getKey());
    copyFlags(other);
    return *this;
  }
  ~VxBuildReport() override { clearFlags(); }

  int getID() const { return getKey(); }
  void setID(int id) { setKey(id); }
  int getNumFlags() const { return m_flags.getNumKeys(); }
  Flags* getFlags(int i) const { return static_cast<Flags*>(m_flags.getKey(i)); }
  Flags* getFlagsForControl(int control) const { return static_cast<Flags*>(m_flags.findKey(control)); }
  // The record of the control, made empty when there is none. Null for a negative control,
  // which no record can be kept under.
  Flags* genFlags(int control) {
    if (Flags* found = getFlagsForControl(control)) return found;
    auto* made = new Flags(control);
    if (m_flags.addKey(made)) return made;
    delete made;
    return nullptr;
  }
  bool hasFlags() const {
    for (int i = 0; i < getNumFlags(); ++i)
      if (getFlags(i)->hasFlags()) return true;
    return false;
  }
  void clearFlags() {
    for (int i = 0; i < getNumFlags(); ++i) delete m_flags.getKey(i);
    m_flags.clear();
  }

private:
  void copyFlags(const VxBuildReport& other) {
    for (int i = 0; i < other.getNumFlags(); ++i) m_flags.addKey(new Flags(*other.getFlags(i)));
  }

  QsKeyArray m_flags;
};

class VxBuildError : public VxBuildReport<VxBuildErrorFlags> {
public:
  VxBuildError() = default;
  explicit VxBuildError(int id) : VxBuildReport(id) {}

  int getErrorID() const { return getID(); }
  void setErrorID(int id) { setID(id); }
  int getNumErrorFlags() const { return getNumFlags(); }
  VxBuildErrorFlags* getErrorFlags(int i) const { return getFlags(i); }
  VxBuildErrorFlags* getErrorFlagsForControl(int control) const { return getFlagsForControl(control); }
  VxBuildErrorFlags* genErrorFlags(int control) { return genFlags(control); }
  bool hasErrorFlags() const { return hasFlags(); }
  void clearErrorFlags() { clearFlags(); }
  void clear() { clearFlags(); }
};

class VxBuildWarning : public VxBuildReport<VxBuildWarningFlags> {
public:
  VxBuildWarning() = default;
  explicit VxBuildWarning(int id) : VxBuildReport(id) {}

  int getWarningID() const { return getID(); }
  void setWarningID(int id) { setID(id); }
  int getNumWarningFlags() const { return getNumFlags(); }
  VxBuildWarningFlags* getWarningFlags(int i) const { return getFlags(i); }
  VxBuildWarningFlags* getWarningFlagsForControl(int control) const { return getFlagsForControl(control); }
  VxBuildWarningFlags* genWarningFlags(int control) { return genFlags(control); }
  bool hasWarningFlags() const { return hasFlags(); }
  void clearWarningFlags() { clearFlags(); }
  void clear() { clearFlags(); }
};

// An identifier's name and help text (localization keys).
class VxBuildInfo : public QsKey {
public:
  VxBuildInfo() : QsKey(-1) {}
  VxBuildInfo(int id, const KString& name, const KString& help) : QsKey(id), m_name(name), m_help(help) {}
  VxBuildInfo(const VxBuildInfo& other) = default;
  VxBuildInfo& operator=(const VxBuildInfo& other) = default;

  int getID() const { return getKey(); }
  KString m_name;
  KString m_help;
};

// A process-wide table of infos keyed by identifier, whose two built-in entries (0 and 1) are
// made by the first gen(). The records live until destroyAll().
template <class Info>
class VxBuildInfoTable {
public:
  VxBuildInfoTable(const char* defaultName, const char* defaultHelp, const char* controlName,
                   const char* controlHelp)
      : m_texts{defaultName, defaultHelp, controlName, controlHelp} {}
  ~VxBuildInfoTable() { destroyAll(); }
  VxBuildInfoTable(const VxBuildInfoTable&) = delete;
  VxBuildInfoTable& operator=(const VxBuildInfoTable&) = delete;

  int getNum() const { return m_infos.getNumKeys(); }
  Info* get(int i) const { return static_cast<Info*>(m_infos.getKey(i)); }
  Info* getFromID(int id) const { return static_cast<Info*>(m_infos.findKey(id)); }
  // Registers or replaces the texts of id; false (nothing added) for a negative id.
  bool gen(int id, const KString& name, const KString& help) {
    if (!m_builtInsMade) initBuiltIns();
    Info* info = getFromID(id);
    if (!info) {
      info = new Info(id, KString(), KString());
      if (!m_infos.addKey(info)) {
        delete info;
        return false;
      }
    }
    info->m_name = name;
    info->m_help = help;
    return true;
  }
  void initBuiltIns() {
    m_builtInsMade = true;
    gen(0, KString(m_texts[0]), KString(m_texts[1]));
    gen(1, KString(m_texts[2]), KString(m_texts[3]));
  }
  void destroyAll() {
    for (int i = 0; i < getNum(); ++i) delete m_infos.getKey(i);
    m_infos.clear();
  }

private:
  QsKeyArray m_infos;
  bool m_builtInsMade = false;
  const char* m_texts[4];
};

class VxBuildErrorInfo : public VxBuildInfo {
public:
  using VxBuildInfo::VxBuildInfo;
  int getErrorID() const { return getID(); }
  const KString& getErrorName() const { return m_name; }
  const KString& getErrorHelp() const { return m_help; }

  static int getNumBuildErrorInfos() { return m_allBuildErrorInfos.getNum(); }
  static const VxBuildErrorInfo* getBuildErrorInfo(int i) { return m_allBuildErrorInfos.get(i); }
  static const VxBuildErrorInfo* getBuildErrorInfoFromID(int id) { return m_allBuildErrorInfos.getFromID(id); }
  static bool genBuildErrorInfo(int id, const KString& name, const KString& help) {
    return m_allBuildErrorInfos.gen(id, name, help);
  }
  static void initBuildErrorInfos() { m_allBuildErrorInfos.initBuiltIns(); }
  static void destroyAllBuildErrorInfos() { m_allBuildErrorInfos.destroyAll(); }

private:
  static VxBuildInfoTable<VxBuildErrorInfo> m_allBuildErrorInfos;
};

class VxBuildWarningInfo : public VxBuildInfo {
public:
  using VxBuildInfo::VxBuildInfo;
  int getWarningID() const { return getID(); }
  const KString& getWarningName() const { return m_name; }
  const KString& getWarningHelp() const { return m_help; }

  static int getNumBuildWarningInfos() { return m_allBuildWarningInfos.getNum(); }
  static const VxBuildWarningInfo* getBuildWarningInfo(int i) { return m_allBuildWarningInfos.get(i); }
  static const VxBuildWarningInfo* getBuildWarningInfoFromID(int id) { return m_allBuildWarningInfos.getFromID(id); }
  static bool genBuildWarningInfo(int id, const KString& name, const KString& help) {
    return m_allBuildWarningInfos.gen(id, name, help);
  }
  static void initBuildWarningInfos() { m_allBuildWarningInfos.initBuiltIns(); }
  static void destroyAllBuildWarningInfos() { m_allBuildWarningInfos.destroyAll(); }

private:
  static VxBuildInfoTable<VxBuildWarningInfo> m_allBuildWarningInfos;
};
