#pragma once

#include <filesystem>
#include <functional>
#include <string>

class COrvDlg;
class MyDialog;

// Renders the balancer page: its project list, the five window pages of a one-plane and of a
// two-plane job, the vector and total-mass pictures and the three settings dialogs; with the
// sample record's folder, the one-plane job under the record's preview too.
void saveBalancerScreens(COrvDlg& main, const std::function<void(const char*)>& save,
    const std::function<void(MyDialog&, const char*, std::function<void()>)>& saveDialog,
    const std::filesystem::path& recordRoot);

// The window pages of the two jobs that saveBalancerScreens wrote, again, with the prefix before
// their names.
void saveBalancerJobScreens(COrvDlg& main, const std::function<void(const char*)>& save, const std::string& prefix);
