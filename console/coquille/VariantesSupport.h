#pragma once

// Holding exactly Shift and Ctrl, Alt up, while a journal, a page or a setting is opened turns on
// its support variant. Main thread.
bool ExactementMajCtrl();
