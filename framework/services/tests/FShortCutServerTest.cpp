/*
 * Checks shortcuts from their text form to the key press: names and modifiers are read and
 * written, bindings are looked up by key code and mask, and layers of XML files are loaded and
 * saved. Commands are script expressions, so a key event passes through FShortCutServer to its
 * command and on to a script function registered by the fixture, which leaves a count or a name
 * for the test. The servers are static, so the fixtures build them for each test and take them
 * down afterwards, shortcuts first, then commands, then the interpreter.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/FTheme.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/FShortCutServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/HeldReference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// Raised by the script function count-run, which captures nothing and so needs a global to report
// through.
int runs = 0;

FKeyEvent keyEvent(int keyCode, int modifiers) {
  FKeyEvent event;
  event.setKeyEvent(1);
  event.setKeyCode(keyCode);
  event.setModifiers(modifiers);
  return event;
}

class FShortCutServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    runs = 0;
    FCommandServer::build();
    CommandManager::addFunction(
        [](int, scw_object**) -> scw_object* {
          ++runs;
          return nullptr;
        },
        "count-run", 0, -1);
  }
  void TearDown() override {
    FShortCutServer::removeAllShortCuts();
    FCommandServer::destroy();
    CommandManager::destroy();
  }
};

}  // namespace

TEST(FShortCutTextTest, KeyNamesReadIgnoringCase) {
  struct Case {
    const char* name;
    int code;
  };
  // A leading # selects another code: "next" is 313 but "#Next" is 384. A word that is no key name
  // gives its first character, upper-cased, so "abc" is 65 like "a", and the empty name gives 0.
  // The characters 309 and 233 stay as they are; upper-casing 309 would give 308, which is the
  // code of "Ctrl".
  const Case cases[] = {{"next", 313},    {"Next", 313},   {"#Next", 384},  {"f12", 353},
                        {"F1", 342},      {"PageUp", 368}, {"pagedown", 369}, {"#Enter", 372},
                        {"#3", 329},      {"#f2", 374},    {"Return", 13},  {"a", 65},
                        {"Z", 90},        {"abc", 65},     {"", 0},         {"5", 53},
                        {"\xc4\xb5", 309}, {"\xc3\xa9", 233}, {"#/", 396},    {"Ctrl", 308}};
  for (const Case& c : cases)
    EXPECT_EQ(FShortCutServer::stringToKeyCode(wxString::FromUTF8(c.name)), c.code) << c.name;
}

TEST(FShortCutTextTest, EveryWrittenKeyReadsBack) {
  for (int code = 1; code <= 0x3000; ++code) {
    const wxString name = FShortCutServer::keyCodeToString(code);
    if (name.empty()) continue;
    // Lower-case letters are the one exception to the round trip: 97 comes back as 65.
    EXPECT_EQ(FShortCutServer::stringToKeyCode(name), code >= 'a' && code <= 'z' ? code - 32 : code)
        << code;
  }
  // Codes an XML attribute cannot carry are written as the empty name.
  for (int code : {0, -1, 10, 31, 0xD800, 0xFFFE, 0x110000})
    EXPECT_EQ(FShortCutServer::keyCodeToString(code), "") << code;
  EXPECT_EQ(FShortCutServer::keyCodeToString(309), wxString::FromUTF8("\xc4\xb5"));
  // F1 is 342, so F5 is 342 + 4; likewise "#F2" is 374 and "#F3" the code after it.
  EXPECT_EQ(FShortCutServer::keyCodeToString(346), "F5");
  EXPECT_EQ(FShortCutServer::keyCodeToString(375), "#F3");
}

TEST(FShortCutTextTest, ModifiersAreReadBySubstringsAndWrittenInAFixedOrder) {
  struct Case {
    const char* text;
    int mask;
  };
  // Each word found anywhere in the text sets its bit: Shift 1, Alt 2, Ctrl or Cmd 4, Meta 8.
  // "CtrlCmd" names the same bit twice and stays at 4, while "alt" in lower case is not found.
  const Case cases[] = {{"", 0},          {"alt", 0},         {"Alt", 2},
                        {"CtrlCmd", 4},   {"Shift+Ctrl", 5},  {"xxShiftyyCtrl", 5},
                        {"CmdShift", 5},  {"MetaAlt", 10},    {"AltCmdMetaShift", 15}};
  for (const Case& c : cases)
    EXPECT_EQ(FShortCutServer::stringToModifiers(c.text), c.mask) << c.text;
  // 5 is 4 + 1. Bit 4 is written as Cmd, so a shortcut read as Ctrl does not keep that spelling.
  EXPECT_EQ(FShortCutServer::modifiersToString(5), "CmdShift");
  EXPECT_EQ(FShortCutServer::modifiersToString(15), "AltCmdMetaShift");
  EXPECT_EQ(FShortCutServer::modifiersToString(16 | 32 | 64), "");  // mouse bits never written
}

TEST_F(FShortCutServerTest, AKeyEventRunsTheCommandOfItsWholeMask) {
  FCommand* command = FCommandServer::addCommand("run", "(count-run)", "g", "", "", 313, 4, false);
  ASSERT_NE(command, nullptr);
  FKeyEvent pageDown = keyEvent(313, 4);
  EXPECT_TRUE(FShortCutServer::executeCommand(pageDown));
  // 4 | 16 is 20. The masks must be equal, so a mouse bit is enough to miss the command.
  FKeyEvent withMouse = keyEvent(313, 4 | 16);
  EXPECT_FALSE(FShortCutServer::executeCommand(withMouse));
  // "Next" reads as 313 and "PageDown" as 369; the two codes are not taken for the same key.
  FKeyEvent pageDownName = keyEvent(369, 4);
  EXPECT_FALSE(FShortCutServer::executeCommand(pageDownName));
  EXPECT_EQ(runs, 1);
  // A shortcut bound to nothing runs nothing.
  FShortCutServer::addShortCut(new FShortCut(342, 0));
  FKeyEvent f1 = keyEvent(342, 0);
  EXPECT_FALSE(FShortCutServer::executeCommand(f1));
}

TEST_F(FShortCutServerTest, RemovingAShortCutListedTwiceTakesOutTheFirstEntry) {
  // Held keeps a reference for the test, so both shortcuts outlive their removal from the list and
  // can still be examined.
  Held<FShortCut> shortCut(65, 0);
  Held<FShortCut> other(66, 0);
  EXPECT_FALSE(FShortCutServer::addShortCut(nullptr));
  FShortCutServer::addShortCut(shortCut.get());
  FShortCutServer::addShortCut(other.get());
  FShortCutServer::addShortCut(shortCut.get());
  // The list holds the keys 65, 66, 65. Taking out the first entry leaves 66, 65, which the
  // indexes below confirm.
  EXPECT_TRUE(FShortCutServer::removeShortCut(shortCut.get()));
  EXPECT_EQ(FShortCutServer::getNumberOfShortCuts(), 2);
  EXPECT_EQ(FShortCutServer::getShortCut(0), other.get());
  EXPECT_EQ(FShortCutServer::getShortCut(1), shortCut.get());
  EXPECT_EQ(FShortCutServer::getShortCut(2), nullptr);
  EXPECT_FALSE(FShortCutServer::removeShortCut(nullptr));
  FShortCutServer::removeAllShortCuts();
  // Both list entries have given up their hold, and what is left is the test's own reference.
  EXPECT_EQ(shortCut->getRefCount(), 1);
}

namespace fs = std::filesystem;

namespace {

// The id noted by the last command that ran; like runs, a global because the script function
// captures nothing.
std::string ranCommand;

std::string readAll(const fs::path& path) { return readBytes(path.string()); }
void writeAll(const fs::path& path, const std::string& text) { writeBytes(path.string(), text); }

// The command a key press runs, or "" when none runs.
std::string runByKey(int keyCode, int modifiers) {
  // Without this a key that runs nothing would report the command of the press before.
  ranCommand.clear();
  FKeyEvent event = keyEvent(keyCode, modifiers);
  FShortCutServer::executeCommand(event);
  return ranCommand;
}

// The folder reading, which the program itself never calls.
class ShortCutFiles : public FShortCutServer {
public:
  using FShortCutServer::loadDirectory;
};

// A shortcut folder and a user folder in a fresh temporary folder, and the commands "copy",
// "cut" (defined with Control+X), "paste" and "undo", each noting its name when it runs.
class FShortCutFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/shortcuts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    fs::create_directories(m_root / "shortCuts");
    fs::create_directories(m_root / "user");
    // Both folders are redirected before any load or save, which keeps the tests away from the
    // real user's shortcut files.
    FShortCutServer::setDirectory((m_root / "shortCuts").string());
    FResourceServer::setUserDirectory((m_root / "user").string());
    FCommandServer::build();
    CommandManager::addFunction(
        [](int count, scw_object** words) -> scw_object* {
          // The command text is (note 'copy), so the first word is the command's id.
          if (count > 0) ranCommand = words[0]->text.ToStdString();
          return nullptr;
        },
        "note", 1, 1);
    // Only "cut" starts with a key, X with mask 4. The key code -1 leaves the others without a
    // shortcut, although they are given the same mask.
    for (const char* id : {"copy", "cut", "paste", "undo"})
      FCommandServer::addCommand(id, wxString("(note '") + id + ")", "edit", "", "",
                                 std::string(id) == "cut" ? 'X' : -1, 4, false);
  }
  void TearDown() override {
    FShortCutServer::removeAllShortCuts();
    // A test may stop early with saving switched off, and the state is static, so the next test
    // would be unable to save.
    FShortCutServer::setIOState(FShortCutServer::e_idle);
    FShortCutServer::setDirectory(wxString());
    FResourceServer::setUserDirectory(wxString());
    FCommandServer::destroy();
    CommandManager::destroy();
    fs::remove_all(m_root);
  }

  // Each line must bring its own line end; nothing is put between the lines and the closing tag.
  void writeApplicationFile(const std::string& lines) {
    writeAll(m_root / "shortCuts" / "application_shortCuts.xml", "<root>\n" + lines + "</root>");
  }
  void writeUserFile(const std::string& lines) {
    writeAll(m_root / "user" / "shortCuts.xml", "<root>\n" + lines + "</root>");
  }
  std::string userFile() const { return readAll(m_root / "user" / "shortCuts.xml"); }
  FCommand* command(const char* id) const { return FCommandServer::getCommand(id); }

  fs::path m_root;
};

// Written with lower-case keys and both names of the Control bit: "c" with Cmd binds 'C' with mask
// 4, and "z" with Ctrl binds 'Z' with mask 4.
const char* const kApplication =
    "<shortCut commandId=\"copy\" modifiers=\"Cmd\" key=\"c\"/>\n"
    "<shortCut commandId=\"paste\" modifiers=\"Cmd\" key=\"v\"/>\n"
    "<shortCut commandId=\"undo\" modifiers=\"Ctrl\" key=\"z\"/>\n";

}  // namespace

TEST_F(FShortCutFilesTest, TheUserLayerTakesAKeyFromItsEarlierOwner) {
  writeApplicationFile(kApplication);
  writeUserFile("<shortCut commandId=\"paste\" modifiers=\"Cmd\" key=\"C\"/>\n");
  // The application file puts copy on C, paste on V and undo on Z, all with mask 4. The user file
  // then moves paste to C, so copy loses its key and V is free. No file mentions cut, which keeps
  // the X of its definition.
  EXPECT_TRUE(FShortCutServer::load());
  EXPECT_EQ(FShortCutServer::getIOState(), 0);
  EXPECT_EQ(runByKey('C', 4), "paste");
  EXPECT_EQ(runByKey('V', 4), "");  // paste's old shortcut left the list
  EXPECT_EQ(runByKey('Z', 4), "undo");
  EXPECT_EQ(runByKey('X', 4), "cut");
  EXPECT_EQ(command("copy")->getShortCut(), nullptr);
  // Losing its key to another command counts as a change from the default, so the save has to
  // record it. undo still has its default and is left out of the file.
  EXPECT_TRUE(command("copy")->isShortCutModified());
  EXPECT_FALSE(command("undo")->isShortCutModified());

  // Both changes are written back, in command id order, byte for byte.
  EXPECT_TRUE(FShortCutServer::saveUserFile());
  EXPECT_EQ(userFile(),
            "<root>\n"
            "<shortCut commandId=\"copy\" defaultValueRemoved=\"yes\" />\n"
            "<shortCut commandId=\"paste\" modifiers=\"Cmd\" key=\"C\"/>\n"
            "</root>");
  // The file found before the save is kept unchanged under the backup name.
  EXPECT_EQ(readAll(m_root / "user" / "shortCuts_save.xml"),
            "<root>\n<shortCut commandId=\"paste\" modifiers=\"Cmd\" key=\"C\"/>\n</root>");
}

TEST_F(FShortCutFilesTest, ControlShiftF5IsWrittenAndReadBack) {
  FCommand* undo = command("undo");
  // 346 is F5, and 5 is 4 + 1, Control with Shift.
  undo->setShortCut(new FShortCut(346, 5));
  ASSERT_TRUE(FShortCutServer::saveUserFile());
  EXPECT_EQ(userFile(), "<root>\n<shortCut commandId=\"undo\" modifiers=\"CmdShift\" key=\"F5\"/>\n"
                        "</root>");
  // Clears the default as well, so that the shortcut found after the load can come only from the
  // file.
  undo->setShortCut(nullptr);
  undo->setDefaultShortCut(nullptr);
  FShortCutServer::load();
  ASSERT_NE(undo->getShortCut(), nullptr);
  EXPECT_EQ(undo->getShortCut()->getKeyCode(), 346);
  EXPECT_EQ(undo->getShortCut()->getModifiers(), 5);
  EXPECT_EQ(runByKey(346, 5), "undo");
  EXPECT_EQ(runByKey(346, 5 | 16), "");  // a mouse button held: another mask
}

TEST_F(FShortCutFilesTest, EveryKeyTheFileWritesReadsBackToTheSameBinding) {
  struct Case {
    int keyCode;
    int modifiers;
    int readCode;
  };
  // The Menu key (309) is written as its character, which upper-casing would turn into 308.
  // A key of code 0 has no character XML can carry: it is written as the empty name.
  const Case cases[] = {{309, 4, 309}, {'&', 2, '&'}, {'"', 0, '"'}, {'<', 1, '<'},
                        {0, 2, 0},     {313, 8, 313}, {0x20AC, 0, 0x20AC}};
  // The ampersand, the double quote and the less-than sign would break an XML attribute if written
  // bare, so they test escaping in both directions. The row with code 0 goes through the empty
  // name, which reads back as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyCode);
    FCommand* copy = command("copy");
    copy->setShortCut(new FShortCut(c.keyCode, c.modifiers));
    ASSERT_TRUE(FShortCutServer::saveUserFile());
    copy->setShortCut(nullptr);
    // Empties the list too, or the old binding could pass for one read from the file.
    FShortCutServer::removeAllShortCuts();
    FShortCutServer::load();
    ASSERT_NE(copy->getShortCut(), nullptr) << userFile();
    EXPECT_EQ(copy->getShortCut()->getKeyCode(), c.readCode);
    EXPECT_EQ(copy->getShortCut()->getModifiers(), c.modifiers);
    copy->setShortCut(nullptr);
    FShortCutServer::removeAllShortCuts();
  }
}

TEST_F(FShortCutFilesTest, SavingWithNothingChangedLeavesOnlyTheBackup) {
  writeUserFile("<shortCut commandId=\"cut\" modifiers=\"Cmd\" key=\"X\"/>\n");
  // Nothing has been loaded and no command differs from its definition, so there is nothing to
  // write: the old file ends up under the backup name and no new one takes its place.
  ASSERT_TRUE(FShortCutServer::saveUserFile());
  EXPECT_FALSE(fs::exists(m_root / "user" / "shortCuts.xml"));
  EXPECT_TRUE(fs::exists(m_root / "user" / "shortCuts_save.xml"));
  // Succeeds although the user file itself is already gone, and takes the backup with it.
  EXPECT_TRUE(FShortCutServer::removeUserFile());
  EXPECT_FALSE(fs::exists(m_root / "user" / "shortCuts_save.xml"));
}

TEST_F(FShortCutFilesTest, TheBackupNameChangesOnlyTheFileName) {
  // The folder name also ends in .xml. Changing the first ".xml" of the whole path would put the
  // backup beside this folder, as user_save.xml.
  fs::create_directories(m_root / "user.xml");
  FResourceServer::setUserDirectory((m_root / "user.xml").string());
  writeAll(m_root / "user.xml" / "shortCuts.xml", "<root>\n</root>");
  command("undo")->setShortCut(new FShortCut('U', 4));
  ASSERT_TRUE(FShortCutServer::saveUserFile());
  EXPECT_TRUE(fs::exists(m_root / "user.xml" / "shortCuts_save.xml"));
  EXPECT_FALSE(fs::exists(m_root / "user_save.xml"));
}

TEST_F(FShortCutFilesTest, SavingReportsAFailureAndLeavesTheOldFile) {
  command("undo")->setShortCut(new FShortCut('U', 4));
  // While saving is off the call must fail before it touches the disk, so not even a backup
  // appears.
  FShortCutServer::setIOState(FShortCutServer::e_savingOff);
  writeUserFile("");
  EXPECT_FALSE(FShortCutServer::saveUserFile());
  EXPECT_FALSE(fs::exists(m_root / "user" / "shortCuts_save.xml"));
  FShortCutServer::setIOState(FShortCutServer::e_idle);
  // A write that fails half-way leaves the old file as it was.
  writeUserFile("<shortCut commandId=\"undo\" modifiers=\"Alt\" key=\"U\"/>\n");
  const std::string old = userFile();
  // Together with undo from above, four commands are now changed, so the save has several lines to
  // write when the limit stops it.
  for (const char* id : {"copy", "cut", "paste"}) command(id)->setShortCut(new FShortCut('K', 8));
  // Empty when the limited save gave no result; the old file is compared in either case.
  const std::optional<bool> saved = saveWithTinyFileLimit(FShortCutServer::saveUserFile);
  if (saved) {
    EXPECT_FALSE(*saved);
  }
  EXPECT_EQ(userFile(), old);
  // A folder where the file should go: it cannot be written.
  fs::remove(m_root / "user" / "shortCuts.xml");
  // The folder is not empty, so it can neither be opened as a file nor be replaced by one, and its
  // content must survive the attempt.
  fs::create_directories(m_root / "user" / "shortCuts.xml" / "inside");
  EXPECT_FALSE(FShortCutServer::saveUserFile());
  EXPECT_TRUE(fs::exists(m_root / "user" / "shortCuts.xml" / "inside"));
}

TEST_F(FShortCutFilesTest, AFileThatDoesNotReadWholeIsSkippedAndTheOtherLayersAreRead) {
  // Stands complete before the fault in the first four texts, so a reader that applied elements as
  // they came would bind Alt+U before noticing the error.
  const std::string binding = "<shortCut commandId=\"undo\" modifiers=\"Alt\" key=\"U\"/>";
  std::string deep = "<root>" + binding;
  // 200 levels, all properly closed, so that the depth is the only thing wrong with the text.
  for (int i = 0; i < 200; ++i) deep += "<a>";
  for (int i = 0; i < 200; ++i) deep += "</a>";
  deep += "</root>";
  const std::string bad[] = {
      "<root>" + binding,                                     // truncated
      "<root>" + binding + "<shortCut></root>",               // malformed
      "<root>" + binding + "<x a=\"\xff\xfe\"/></root>",      // not UTF-8
      deep,                                                   // too deeply nested
      "<!DOCTYPE root [<!ENTITY e \"U\">]><root>"             // an entity
      "<shortCut commandId=\"undo\" modifiers=\"Alt\" key=\"&e;\"/></root>",
      ""};
  for (const std::string& text : bad) {
    // The nested text is over a thousand characters long, so a failure shows just its beginning.
    SCOPED_TRACE(text.substr(0, 60));
    writeAll(m_root / "shortCuts" / "application_shortCuts.xml", text);
    writeUserFile("<shortCut commandId=\"paste\" modifiers=\"Alt\" key=\"P\"/>\n");
    FShortCutServer::load();
    EXPECT_EQ(runByKey('U', 2), "");
    // Stricter than the key press above: this would also find a shortcut that is listed but bound
    // to no command.
    EXPECT_EQ(FShortCutServer::getShortCut('U', 2), nullptr);
    EXPECT_EQ(runByKey('P', 2), "paste");
    FShortCutServer::removeAllShortCuts();
  }
}

TEST_F(FShortCutFilesTest, RemovalsTakeOnlyAnUnchangedDefault) {
  writeApplicationFile(kApplication);
  writeUserFile(
      "<shortCut commandId=\"undo\" modifiers=\"Alt\" key=\"Z\"/>\n"
      "<shortCut commandId=\"undo\" defaultValueRemoved=\"yes\" />\n"
      "<shortCut commandId=\"copy\" defaultValueRemoved=\"yes\" />\n"
      "<shortCut commandId=\"absent\" defaultValueRemoved=\"yes\" />\n"
      "<shortCut commandId=\"absent\" key=\"F2\"/>\n");
  // Entries apply in file order. undo gets Alt+Z first and so is no longer at its default when its
  // removal is read; copy still is, and loses its key. The removal for the unknown id does
  // nothing, while its F2, code 343, is listed all the same.
  FShortCutServer::load();
  EXPECT_EQ(runByKey('Z', 2), "undo");  // changed earlier in the same file: kept
  EXPECT_EQ(runByKey('C', 4), "");
  EXPECT_EQ(command("copy")->getShortCut(), nullptr);
  // An unknown command leaves a shortcut bound to nothing.
  ASSERT_NE(FShortCutServer::getShortCut(343, 0), nullptr);
  EXPECT_EQ(FShortCutServer::getShortCut(343, 0)->getCommand(), nullptr);
  EXPECT_EQ(runByKey(343, 0), "");
}

TEST_F(FShortCutFilesTest, AThemeMovesOnlyTheShortCutsTheUserDidNotChange) {
  writeApplicationFile(kApplication);
  FShortCutServer::load();
  FCommand* copy = command("copy");
  FCommand* paste = command("paste");
  // Makes paste a command the user has changed, while copy stays at the default it was loaded
  // with.
  paste->setShortCut(new FShortCut('P', 4));
  writeAll(m_root / "theme.xml",
           "<root><shortCut commandId=\"copy\" modifiers=\"Alt\" key=\"C\"/>"
           "<shortCut commandId=\"paste\" modifiers=\"Alt\" key=\"V\"/></root>");
  // Themes are never removed: the id is this test's own.
  auto* theme = new FTheme("files-test-theme", (m_root / "theme.xml").string());
  FShortCutServer::addTheme(theme);
  // Theme ids are matched with their case, unlike the theme names in FResourceServer.
  EXPECT_EQ(FShortCutServer::getTheme("Files-Test-Theme"), nullptr);
  FShortCutServer::setCurrentTheme("files-test-theme");
  EXPECT_EQ(FShortCutServer::getCurrentTheme(), theme);
  EXPECT_EQ(FShortCutServer::getIOState(), 0);
  // copy was at its default, so its shortcut and its default both move to Alt+C and are one
  // object. For paste only the default moves, to Alt+V, and the user's own P stays in force.
  EXPECT_EQ(copy->getShortCut()->getModifiers(), 2);
  EXPECT_EQ(copy->getDefaultShortCut(), copy->getShortCut());
  EXPECT_EQ(paste->getShortCut()->getKeyCode(), 'P');
  EXPECT_EQ(paste->getDefaultShortCut()->getModifiers(), 2);
  FShortCutServer::setCurrentTheme("no-such-theme");
  // An unknown id leaves no theme current; the one chosen before is not kept.
  EXPECT_EQ(FShortCutServer::getCurrentTheme(), nullptr);
}

TEST_F(FShortCutFilesTest, AKeyWhoseCommandIsGoneRunsNothing) {
  // Read while idle: the shortcut names the command, which does not hold it.
  writeAll(m_root / "idle.xml",
           "<root><shortCut commandId=\"undo\" modifiers=\"Alt\" key=\"Q\"/></root>");
  ASSERT_TRUE(ShortCutFiles::loadDirectory(m_root.string()));
  EXPECT_EQ(command("undo")->getShortCut(), nullptr);
  EXPECT_EQ(runByKey('Q', 2), "undo");
  // Out of its group and the id map: the command is deleted.
  FCommandServer::getCommandManager()->removeAllFamilies();
  EXPECT_TRUE(FCommandServer::removeCommand("undo"));
  EXPECT_EQ(runByKey('Q', 2), "");
  // The shortcut stays in the list, but its link to the command is cleared, so the key press
  // cannot reach the deleted object.
  ASSERT_NE(FShortCutServer::getShortCut('Q', 2), nullptr);
  EXPECT_EQ(FShortCutServer::getShortCut('Q', 2)->getCommand(), nullptr);
}
