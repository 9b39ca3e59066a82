#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>

// One value of the command language. Every value is a text; its kind is a convention of the
// text: "#t" and "#f" are booleans, decimal text a number, "#3(x y z)" a vector of three reals,
// anything else a string or a symbol.
class scw_object {
public:
  explicit scw_object(const wxString& text) : text(text) {}

  wxString text;

  // The two booleans shared by the whole process. They live from library load to unload and
  // are never freed by anybody else: the evaluator recognises them in what a callback returns.
  static scw_object* getSharedTrue();
  static scw_object* getSharedFalse();
  static bool isShared(const scw_object* value);
};

// A script function: the callback receives the words that followed its name (count and array)
// and may return a value, which the evaluator frees unless it is a shared boolean.
using scw_callback = scw_object* (*)(int count, scw_object** words);

// One registered script function. The argument counts are recorded for callers that list the
// functions; nothing checks them.
class FunctionHandler {
public:
  FunctionHandler(scw_callback callback, const wxString& name, int16_t minArgs, int16_t maxArgs)
      : callback(callback), name(name), minArgs(minArgs), maxArgs(maxArgs) {}
  virtual ~FunctionHandler() = default;

  scw_callback callback;
  wxString name;
  int16_t minArgs;
  int16_t maxArgs;  // -1: no maximum
};

// The command language: one command a line, "(name word word ...)" or "name word ...", the
// name looked up ignoring case (the first registration of a name answers), the words split by
// the three-mode splitter (plain words, double-quoted texts, "#3(...)" vectors). load reads an
// S-expression file (preference, user, theme and shortcut files) and evaluates the commands
// its forms stand for. All static; user-interface thread only.
class CommandManager {
public:
  CommandManager() = delete;

  // Starts again from an empty function list and registers the built-in functions.
  static void build();
  // Frees every registered function, the built-in ones too: the language is no longer initialised.
  static void destroy();
  static bool isInitialized() { return m_isInitialized; }

  // Always true; a name registered before keeps answering to it.
  static bool addFunction(scw_callback callback, const wxString& name, int16_t minArgs,
                          int16_t maxArgs);
  static int getNumberOfFunctions() { return m_funcList.size(); }
  static const FunctionHandler* getFunction(int index);
  // The first function registered under name, ignoring case, or null.
  static FunctionHandler* findFunction(const wxString& name);

  // Evaluates every line of the text in order. The flag has no effect (callers pass either).
  static void eval(const wxString& command, bool flag = false);

  // Reads the file and evaluates its commands. A file that cannot be opened does nothing. A file
  // whose forms do not close, nest deeper than kMaxFormDepth or hold a NUL byte is reported once
  // (file and line) and the forms before the fault are still evaluated. Bytes are read as UTF-8;
  // a byte that is not part of a UTF-8 sequence is read as Latin-1.
  static void load(const wxString& path);
  // load for bytes already read; name is the file named in a report.
  static void loadText(const char* bytes, size_t size, const wxString& name);
  // The parsing half of load, for callers that have the file's bytes: fills entries with the
  // entries of the forms, in order. Returns false (with a message for printError in error) when
  // the text ended in a fault; the entries read before it are kept.
  static bool readForms(const char* bytes, size_t size, QsArray<wxString>& entries,
                        wxString* error = nullptr, int* errorLine = nullptr);
  // The commands that a file of the given entries evaluates, in order (the entries trimmed).
  static QsArray<wxString> commandsOfEntries(const QsArray<wxString>& entries);

  // Deeper forms are refused: the reader descends one level per parenthesis.
  static constexpr int kMaxFormDepth = 256;

  // The entries of the last load.
  static const QsArray<wxString>& getFormEntries() { return formEntries; }

private:
  static QsArray<FunctionHandler*> m_funcList;
  static bool m_isInitialized;
  static QsArray<wxString> formEntries;
};

// Appends the pieces of text between separators to out: no piece for an empty text or after a
// final separator, an empty piece between two separators in a row.
void split(const wxString& text, const wchar_t& separator, QsArray<wxString>& out);

// The words of one command line, as the evaluator hands them to a function (the name first).
// A double-quoted word takes the escapes of escapeScriptString.
QsArray<wxString> splitCommandWords(const wxString& line);

// A text made fit to stand between double quotes on a command line or in a script file: every
// character that the file reader or the word splitter would read as syntax or change (double
// and single quotes, backslash, parentheses, "#", ";", control characters, and a blank at either
// end or after another blank) is written "\xHH" with its two hexadecimal digits.
wxString escapeScriptString(const wxString& text);
// Every "\xHH" (HH from 01 to 7F) becomes its character; any other backslash stays.
wxString unescapeScriptString(const wxString& text);
