#pragma once

#include <QStringList>

class QApplication;

// Runs a first start (this process holds the single-instance guard) until the end is asked.
// Params are the start's own parameters, without the program's path. Returns the event loop's
// result; the program ends with status 0 whatever it is.
int RunFirstStart(QApplication& App, const QStringList& Params);
