#pragma once

#include <QString>

// Qt's UTF-16 and UTF-32 decoders pass surrogate code units through unpaired; text read from
// outside then may have no UTF-8 form. Each lone surrogate becomes U+FFFD.
QString WellFormedText(QString AText);
