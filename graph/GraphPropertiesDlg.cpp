/*
 * Builds the dialog's rows from the setup, which must come before any use of them, as rows_ is
 * null until then.
 */
#include "graph/GraphPropertiesDlg.h"

#include "ui/dialogs/CMsgDlg.h"

void GraphPropertiesDlg::setup(GraphPropertiesSetup setup)
{
    rows_ = std::make_unique<GraphProperties>(std::move(setup));
    rows_->setZeroValueMessage(showZeroValueMessage);
}
