#pragma once

#include <string>

#include "dialogs/CWevraDialog.h"

class QCheckBox;
class QLineEdit;

// "Set Grid": the snap sizes of the current grid as length texts, and its snap switch. With
// "X Match Y" checked Size Y follows Size X.
class CSetGridDlg : public CWevraDialog {
    Q_OBJECT

public:
    static constexpr int32_t idSizeX = 1403;
    static constexpr int32_t idSizeY = 1404;
    static constexpr int32_t idSnap = 1607;
    static constexpr int32_t idMatch = 1608;

    // Sizes as length texts in `unit`.
    CSetGridDlg(int32_t unit, const std::string& x, const std::string& y, bool snapOn,
                QWidget* parent = nullptr);

    // The texts typed, read by the caller.
    std::string GetX() const;
    std::string GetY() const;
    bool IsSnapOn() const;

private:
    void FollowX();

    int32_t m_unit;
    QLineEdit* m_sizeX = nullptr;
    QLineEdit* m_sizeY = nullptr;
    QCheckBox* m_snap = nullptr;
    QCheckBox* m_match = nullptr;
};
