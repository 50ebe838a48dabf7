#pragma once

#include <filesystem>
#include <functional>

class COrvDlg;
class MyDialog;

// Renders the balancer page: its project list, the five window pages of a one-plane and of a
// two-plane job, the vector and total-mass pictures and the three settings dialogs.
void saveBalancerScreens(COrvDlg& main, const std::function<void(const char*)>& save,
    const std::function<void(MyDialog&, const char*, std::function<void()>)>& saveDialog);
