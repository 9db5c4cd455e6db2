#include "logging.h"

namespace k64 {

// Debug messages are off by default; warnings and above would reach standard
// error, which the command line keeps for its reports, so nothing here uses them.
Q_LOGGING_CATEGORY(lcCore, "kestrana.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWrite, "kestrana.write", QtInfoMsg)
Q_LOGGING_CATEGORY(lcJobs, "kestrana.jobs", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTools, "kestrana.tools", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGui, "kestrana.gui", QtInfoMsg)

} // namespace k64
