#include "ui/editors/LimiterEditor.h"

namespace qr {

DynamicsEditor::Definition LimiterEditor::limiter() {
    return {QStringLiteral("LIMITER"),
            {Cmd::LimBypass},
            "ImgLimitByPass",
            {{kKnobParams[0], "THRESH", {"msDial_Limit0", "Lbl_Limit0", "Lbl_Limit1_0"}},
             {kKnobParams[1], "S_Knee", {"msDial_Limit1", "Lbl_Limit1", "Lbl_Limit1_1"}},
             {kKnobParams[2], "ATTACK", {"msDial_Limit2", "Lbl_Limit2", "Lbl_Limit1_2"}},
             {kKnobParams[3], "RELEASE", {"msDial_Limit3", "Lbl_Limit3", "Lbl_Limit1_3"}}}};
}

LimiterEditor::LimiterEditor(ParamEdit& edit, std::function<int()> channel, QWidget* parent)
    : DynamicsEditor(limiter(), edit, std::move(channel), parent) {}

} // namespace qr
