#pragma once
// What tests put in place of what needs a person: the Open dialog. Unset outside tests.

#include <functional>

#include <QString>

namespace velmorin::test_hooks {

/// When set, Open asks this instead of showing the file dialog: given the folder and the
/// filter the dialog would start with, the file chosen (empty: cancelled).
using FileDialog = std::function<QString(const QString& folder, const QString& filter)>;
FileDialog& OpenDialog();

}  // namespace velmorin::test_hooks
