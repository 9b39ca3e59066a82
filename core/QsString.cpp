/*
 * Creates the single object whose address isNull() compares against.
 */
#include "core/QsString.h"

namespace {
const QsString s_nullString("!!! NULL String !!!");
}  // namespace

const QsString& QsString::m_null = s_nullString;
