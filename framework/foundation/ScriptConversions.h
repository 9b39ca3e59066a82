#pragma once

#include "core/Vector3f.h"

#include <wx/string.h>

#include <cstdint>

class Param;
class scw_object;

// Conversions between the command language's values (texts, see scw_object) and numbers,
// vectors and Param values. A function that returns a new value gives the caller ownership;
// bool2scw returns one of the two shared booleans, which nobody frees.
//
// Numbers are written and read in the C locale whatever the user's: a point before the decimals,
// no grouping. A text is read as its leading number ("12abc" is 12), 0 when it has none; reals
// out of range read as the largest real of their sign, integers as the largest integer.

scw_object* bool2scw(bool value);
scw_object* int2scw(int value);
scw_object* long2scw(int32_t value);
// Six decimals.
scw_object* float2scw(float value);
// Shortest of fixed or exponent form, six significant digits.
scw_object* double2scw(double value);
scw_object* string2scw(const wxString& text);
scw_object* symbol2scw(const wxString& text);
// "x y z" with six decimals each, without the vector mark.
scw_object* v3f2scw(const Vector3f& value);

// True exactly for the text "#t".
bool scw2bool(const scw_object* value);
int scw2int(const scw_object* value);
int32_t scw2long(const scw_object* value);
float scw2float(const scw_object* value);
double scw2double(const scw_object* value);
// A text "#3(x y z)" sets the three components; with fewer than three numbers the first one
// sets all three; without "#3(" or without any number the vector stays as it is. Always true.
bool scw2v3f(Vector3f& out, const scw_object* value);
const wxString& scw2string(const scw_object* value);
const wxString& scw2symbol(const scw_object* value);
const wxString& scw_object2string(const scw_object* value);

// Values carry no kind: only the boolean test looks at the text.
bool scwIsBoolean(const scw_object* value);
inline bool scwIsInteger(const scw_object*) { return true; }
inline bool scwIsFloating(const scw_object*) { return true; }
inline bool scwIsString(const scw_object*) { return true; }
inline bool scwIsSymbol(const scw_object*) { return true; }
inline bool scwIsList(const scw_object*) { return true; }
inline bool scwIsVector(const scw_object*) { return true; }
inline bool scwIsV3f(const scw_object*) { return true; }
// The language has no lists.
inline scw_object* scw_car(const scw_object*) { return nullptr; }
inline scw_object* scw_cdr(const scw_object*) { return nullptr; }
inline scw_object* scw_cons(const scw_object*, const scw_object*) { return nullptr; }
inline scw_object* scw_build_list(int, scw_object**) { return nullptr; }
inline int scw_list_length(const scw_object*) { return 0; }

// The Param's default value (selector 1) or its current value (any other selector) as a new
// value; null for a null Param.
scw_object* param2scw(const Param* param, int selector);
// Sets the current value from the text, by the Param's type, telling every listener; false for
// a null Param.
bool scw2param(Param* param, const scw_object* value);
// Sets the default value the same way, telling nobody.
void setDefaultFromScw(Param* param, const scw_object* value);

// A preference for a key that the program never declared (a preference file names it), kept in
// "hidden-group" so that its value is written back. The type is guessed from the text: "#3(" a
// vector, "#t"/"#f" a boolean, a leading digit or point a real when the text holds a point and
// an integer otherwise, anything else a string. Unless asDefault, the default is made to differ
// (0, the opposite boolean, the empty text, the negated vector). Null, and nothing registered,
// for a key that the preference file could not carry back (empty, or holding a blank, a quote,
// a parenthesis, "#", ";", a backslash or a control character), which is reported.
Param* createHiddenPreference(const wxString& text, const wxString& key, bool asDefault);
// Whether the preference file can write the key back so that it reads as the same key.
bool isCarriablePreferenceKey(const wxString& key);

// C-locale number texts, shared by the conversions and the preference file.
wxString scriptIntText(int32_t value);
// printf's "%f".
wxString scriptFixedText(double value);
// printf's "%.<precision>g".
wxString scriptGeneralText(double value, int precision);
int32_t scriptLeadingInt(const wxString& text);
float scriptLeadingFloat(const wxString& text);
double scriptLeadingDouble(const wxString& text);
