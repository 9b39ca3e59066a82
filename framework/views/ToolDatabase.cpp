/*
 * Keeps the class-wide list of tool records and starts tools from script calls. A plug-in gets an
 * unlisted record from createToolInfo, fills it and passes it to addTool, which lists it and makes
 * its command. RunToolForId later looks the record up, builds a tool with its factory, lets
 * parseParams write the arguments into the record's scheduler and gives the tool to the current
 * manager. Because that scheduler is shared, option values set by one call are still there for the
 * next.
 */
#include "framework/views/ToolDatabase.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Value.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/Feedback.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

QsArray<ToolInfo*> ToolDatabase::m_database;

ToolDatabase::~ToolDatabase() {
  // Records without a scheduler are freed too: nothing else holds them.
  for (ToolInfo* info : m_database) {
    delete info->scheduler;
    delete info;
  }
  // The list is static and outlives this object, so it must not keep pointers to the freed
  // records. Lookups afterwards find nothing.
  m_database.clear();
}

// The database holds the creation reference of the base tool and feed; deleteBaseTool and
// deleteBaseFeed give it back, which frees them.
BaseTool* ToolDatabase::createBaseTool() {
  BaseTool* tool = new (std::nothrow) BaseTool;
  // The nothrow form of new answers null when memory runs out, hence the test before ref.
  if (tool) tool->ref();
  return tool;
}

BaseFeed* ToolDatabase::createBaseFeed() {
  BaseFeed* feed = new (std::nothrow) BaseFeed;
  if (feed) feed->ref();
  return feed;
}

void ToolDatabase::deleteBaseTool(BaseTool* tool) {
  if (tool) tool->unref();
}

void ToolDatabase::deleteBaseFeed(BaseFeed* feed) {
  if (feed) feed->unref();
}

int ToolDatabase::find(const wxString& id) {
  // Ids differing in case alone are the same tool: "Script-Tool" finds "script-tool", and
  // createToolInfo refuses it as a duplicate.
  for (int i = 0; i < m_database.size(); ++i)
    if (m_database[i]->id.IsSameAs(id, false)) return i;
  return -1;
}

ToolInfo* ToolDatabase::getToolInfo(const wxString& id) { return getToolInfo(find(id)); }

ToolInfo* ToolDatabase::getToolInfo(int index) {
  return index >= 0 && index < m_database.size() ? m_database[index] : nullptr;
}

bool ToolDatabase::doPostToolDatabaseInit() {
  // A post-initialisation function may register further tools: only those present now run.
  const int count = m_database.size();
  // Records are reached by index because a tool registered by postInit appends to this list, which
  // could invalidate an iterator. The answers of the functions are ignored.
  for (int i = 0; i < count; ++i)
    if (m_database[i]->postInit) m_database[i]->postInit();
  return true;
}

void ToolDatabase::getCompatibilityVersion(int& major, int& minor, int& release, bool& flag) {
  major = 2;
  minor = 5;
  release = 1;
  flag = false;
}

bool ToolDatabase::checkCompatibilityVersion(int major, int minor, int, bool flag) {
  // For example 2.5.1 and 2.5.9 pass with the flag false, while 2.6.0 fails.
  return major == 2 && minor == 5 && !flag;
}

ToolInfo* ToolDatabase::createToolInfo(const wxString& id) {
  if (find(id) != -1) {
    printWarning(L"%ls :\n* %ls *%ls", FLocalizationServer::getText("tools-database").wc_str(),
                 id.wc_str(), FLocalizationServer::getText("tools-database-info-1").wc_str());
    return nullptr;
  }
  ToolInfo* info = new (std::nothrow) ToolInfo;
  if (info) info->id = id;
  return info;
}

void ToolDatabase::addTool(ToolInfo* info) {
  if (!info) return;
  // From here the database owns the record and its scheduler, even when no command can be made for
  // it below.
  m_database.push_back(info);
  const wxString command = "(" + info->id + ")";
  // These three categories serve as the group name unchanged; others get a prefix, so "advanced"
  // becomes "sub-menu-advanced". The comparison is case-sensitive, unlike the one in
  // Tool::hasCategory.
  const bool kind = info->category == "internal" || info->category == "master-accessory" ||
                    info->category == "tool-accessory";
  const wxString group = kind ? info->category : "sub-menu-" + info->category;
  addToolCommand(info->id, command, group, info->nameKey, info->helpKey, info->shortcutKey,
                 info->shortcutModifiers, info->priority, info->commandScope,
                 info->nonInteractive);
}

void ToolDatabase::addToolCommand(const wxString& name, const wxString& command,
                                  const wxString& group, const wxString& nameKey,
                                  const wxString& helpKey, int32_t shortcutKey,
                                  int32_t shortcutModifiers, int32_t priority, int32_t scope,
                                  bool nonInteractive) {
  FCommand* made = FCommandServer::addCommand(name, command, group, nameKey, helpKey, shortcutKey,
                                              shortcutModifiers, nonInteractive);
  if (!made) return;
  made->setPriority(priority);
  made->setCommandScope(scope);
}

scw_object* RunToolForId(int argc, scw_object** argv, const wxString& id) {
  if (!FWorkspaceServer::getCurrentToolDB()) {
    printBug(L"null tool database");
    return nullptr;
  }
  ToolInfo* info = ToolDatabase::getToolInfo(id);
  // An unknown id, a disabled record or a missing factory ends the call without a message.
  if (!info || !info->enabled || !info->factory) return nullptr;
  Tool* tool = info->factory();
  if (!tool) return nullptr;
  // A tool that is not pushed dies with this reference; a pushed one lives on the stack's.
  AutoRefUnref keep(tool, AutoRefUnref::e_delete);
  ToolManager* manager = ToolManager::getCurrent();
  // The arguments are read before the stack is touched, so a bad one leaves the running master
  // tool in place.
  if (parseParams(info, argc, argv) && manager) manager->pushOrReplaceMasterTool(tool);
  return nullptr;
}

namespace {

// The value kinds an option takes from a script word. A word is an integer when it is a whole
// base-10 number, a real when it is any finite number, a boolean when it is "#t" or "#f".
bool readInteger(const wxString& text, int32_t& out) {
  const std::string bytes = text.ToStdString();
  // strtoll would accept an empty text as 0, with end already at the terminator.
  if (bytes.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  const long long value = std::strtoll(bytes.c_str(), &end, 10);
  // "42" passes; "4x" stops at the x and is refused; "3000000000" fits a long long but exceeds
  // INT32_MAX and is refused.
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool readReal(const wxString& text, float& out) {
  const std::string bytes = text.ToStdString();
  if (bytes.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(bytes.c_str(), &end);
  // The limit lies just under the largest float, so the cast below stays in range: "1e39" is
  // finite as a double but refused. "3" is accepted as 3.0.
  if (*end != '\0' || !std::isfinite(value) || std::fabs(value) > 3.4e38) return false;
  out = static_cast<float>(value);
  return true;
}

bool readBoolean(const wxString& text, bool& out) {
  if (text != "#t" && text != "#f") return false;
  out = text == "#t";
  return true;
}

// Returns false so that parseParams can report and leave in one statement.
bool badType(const ToolInfo& info, const wxString& name, const wchar_t* kind) {
  printError(L"%ls : Bad type for '%ls - Must be %ls", info.id.wc_str(), name.wc_str(), kind);
  return false;
}

}  // namespace

bool parseParams(ToolInfo* info, int argc, scw_object** argv) {
  // A record without a scheduler fails even with no arguments, so RunToolForId does not push its
  // tool.
  if (!info || !info->scheduler) return false;
  if (argc < 1) return true;
  if (!argv) return false;
  // Each pair is applied as soon as it is read. If the second of two pairs is bad, the first
  // option keeps its new value in the shared scheduler although the call fails.
  for (int i = 0; i < argc; i += 2) {
    const wxString name = argv[i] ? argv[i]->text : wxString();
    Param* option = info->scheduler->getOption(name);
    if (!option) {
      printError(L"%ls : unknown option '%ls", info->id.wc_str(), name.wc_str());
      return false;
    }
    // A name without a value is refused like a value of the wrong kind.
    const scw_object* word = i + 1 < argc ? argv[i + 1] : nullptr;
    const wxString text = word ? word->text : wxString();
    Value value;
    switch (option->getType()) {
      case Param::e_bool: {
        bool b = false;
        if (!word || !readBoolean(text, b)) return badType(*info, name, L"a boolean");
        value.setBoolValue(b);
        break;
      }
      case Param::e_int: {
        int32_t n = 0;
        if (!word || !readInteger(text, n)) return badType(*info, name, L"an integer");
        value.setIntValue(n);
        break;
      }
      case Param::e_float: {
        float f = 0;
        if (!word || !readReal(text, f)) return badType(*info, name, L"a real number");
        value.setFloatValue(f);
        break;
      }
      default:
        // Options of other types can't be set from a script; this refusal prints nothing.
        return false;
    }
    option->setValue(value, nullptr);
  }
  return true;
}
