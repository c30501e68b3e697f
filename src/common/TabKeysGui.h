#pragma once

class QTabWidget;

// Ctrl+Tab and Ctrl+Shift+Tab switch ATabs' pages from wherever the focus is inside it. A list or
// a text field on a page would otherwise take them as a move to its next cell, or as a tab
// character, and the page would stay. Wraps round at either end.
void AddTabSwitchKeys(QTabWidget* ATabs);
