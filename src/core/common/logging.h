#pragma once
// Where the program's diagnostics go: logging categories that are silent
// unless switched on, e.g. QT_LOGGING_RULES="kestrana.*.debug=true". What the
// user is meant to read goes through the user interface instead.
#include <QLoggingCategory>

namespace k64 {

Q_DECLARE_LOGGING_CATEGORY(lcCore)   // kestrana.core: preferences, records, generation
Q_DECLARE_LOGGING_CATEGORY(lcWrite)  // kestrana.write: the format writers
Q_DECLARE_LOGGING_CATEGORY(lcJobs)   // kestrana.jobs: Do It, copy job, watch mode
Q_DECLARE_LOGGING_CATEGORY(lcTools)  // kestrana.tools: outside programs and downloads
Q_DECLARE_LOGGING_CATEGORY(lcGui)    // kestrana.gui: the window and its dialogs

} // namespace k64
