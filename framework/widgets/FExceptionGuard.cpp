/*
 * Logs the exception first, then shows the localized help text in an error dialog.
 */
#include "framework/widgets/FExceptionGuard.h"

#include "framework/services/FLocalizationServer.h"
#include "kernel/KMessageServer.h"

void reportHandlerException(const std::exception& e) {
  KMessageServer::displayLogException(e);
  const wxString text = FLocalizationServer::getText("internal-error-help");
  // Passed as an argument, so percent signs in the text are not read as formats.
  KMessageServer::displayErrorDialog(L"%ls", text.wc_str());
}
