#pragma once

#include "tilma/host/model_config.h"
#include "tilma/host/model_config_rows.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

// "Model Configuration": how the current model's outputs are shown (output page) and how gaps in its
// weather are filled (missing-data page). Both pages edit and save the whole configuration.
namespace tilma::host::ui {

class ModelConfigDialog : public QDialog {
public:
    static constexpr int kOutputPage = 129;      // the outputs grid
    static constexpr int kMissingDataPage = 130; // the missing-data rules grid, with New and Delete

    // The dialog on `page` over a configuration loaded for the model `modelStem`; `modelName` is
    // written into the file.
    ModelConfigDialog(QWidget* owner, int page, std::string modelStem, std::string modelName,
                      ModelConfig config);

    QTableWidget* outputsGrid() const { return outputs_; }
    QTableWidget* rulesGrid() const { return rules_; }

    // "&New": a rule row for the first column, 1 Minutes, "Use Mean Data".
    void newRule();
    // "D&elete": removes the current row of the rules grid, if there is one.
    void deleteRule();
    // "&Defaults": both grids from the plug-in's own configuration; nothing is written before "&OK".
    // When the plug-in cannot describe it (after its messages) the grids stay as they are.
    void restoreDefaults();
    // "&OK": writes both grids to <Models>/<stem>.DAT, the rule chains sorted by falling tolerance, and
    // closes. A file that cannot be written shows the system's reason in "Error"; it closes all the
    // same, without writing anything.
    void accept() override;

    // The configuration as the grids show it.
    ModelConfig edited() const;

private:
    void fill();
    void addRuleRow(const RuleRow& rule);

    std::string modelStem_;
    std::string modelName_;
    ModelConfig config_;
    QTableWidget* outputs_;
    QTableWidget* rules_;
};

// Menu commands 108 (kOutputPage) and 131 (kMissingDataPage): the dialog for the current model.
// Nothing opens when its configuration cannot be loaded (loadModelConfig has said why).
void OpenModelConfiguration(QWidget* owner, int page);

} // namespace tilma::host::ui
