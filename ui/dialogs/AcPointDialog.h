#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/measure/SensorAC.h"
#include "core/project/BearingSetting.h"
#include "core/project/IsoMachineClass.h"
#include "ui/dialogs/SensorValueDialog.h"

class HelperWindow;

// The sensor of an AC input together with the machine description of its measuring point: ISO
// machine group and foundation, and the rolling bearing. A load function chooses the row groups;
// the caller takes the records after a run that returned true.
class AcPointDialog : public SensorValueDialog<k6200::SensorAC> {
public:
    // Runs the bearing search on the setting; true when the user took a bearing.
    using BearingSearch = std::function<bool(k6200::BearingSetting&)>;

    explicit AcPointDialog(BearingSearch search = {});
    ~AcPointDialog() override;

    // One channel: all three groups with the position rows.
    void loadAll(
        const k6200::SensorAC& sensor, const k6200::BearingSetting& bearing, const k6200::IsoMachineClass& iso);
    // Every channel at once: one group each, without position rows.
    void loadSensor(const k6200::SensorAC& sensor);
    void loadBearing(const k6200::BearingSetting& bearing);
    void loadIso(const k6200::IsoMachineClass& iso);

    const k6200::BearingSetting& bearing() const { return bearing_; }
    const k6200::IsoMachineClass& iso() const { return iso_; }

protected:
    void fillRows(std::vector<ParamRow>& rows) override;
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override;
    void applyChoice(int32_t rowId, int index) override;
    bool storeNumber(int32_t rowId, double number) override;
    void unitChosen() override;
    bool isTextRow(int32_t rowId) const override;
    void onChoicesOpened(int32_t rowId) override;
    void onChoicesClosed() override;
    int choiceListBottom(int32_t rowId) const override;

private:
    void prepare();
    void fillSensorRows(std::vector<ParamRow>& rows);
    void fillBearingRows(std::vector<ParamRow>& rows);
    void chooseBearing(int32_t value);

    BearingSearch search_;
    k6200::IsoMachineClass iso_;
    k6200::BearingSetting bearing_;
    bool sensorRows_ = false;
    bool isoRows_ = false;
    bool bearingRows_ = false;
    bool noPosition_ = false;
    std::wstring lengthUnit_;
    double lengthFactor_ = 1.0; // mm per length unit
    TypedChoices<uint8_t> onOff_;
    TypedChoices<uint8_t> gapChannels_;
    TypedChoices<uint8_t> groups_;
    TypedChoices<uint8_t> foundations_;
    TypedChoices<int32_t> bearingTypes_;
    TypedChoices<uint8_t> races_;
    std::unique_ptr<HelperWindow> isoHint_;
};
