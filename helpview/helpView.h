#pragma once

// The one entry point of the help view module (tarvelo_helpview). The program loads the
// module with QLibrary on the first help request and resolves this symbol, so neither the
// program nor its tests link the browser engine or include its headers.
//
// Returns a new browser view (a QWebEngineView) owned by `parent`. Navigate it by setting
// its QObject property "url" to a QUrl.
class QWidget;

extern "C" {
using TarveloCreateHelpView = QWidget *(*)(QWidget *parent);
}

inline constexpr const char *TarveloHelpViewModule = "tarvelo_helpview";
inline constexpr const char *TarveloCreateHelpViewSymbol = "tarvelo_createHelpView";
