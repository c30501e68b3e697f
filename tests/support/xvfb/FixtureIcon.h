#pragma once

#include <QImage>

// The fixture's 16×16 tray picture: four coloured bars of rising height on a transparent ground,
// so that a match on screen checks both the drawn pixels and what shows through the rest.
QImage FixtureIcon();
