/*
 * Describes the output limiter for the shared dynamics editor and builds that editor from the
 * description. Only the definition and its names belong to this file.
 */
#include "ui/editors/LimiterEditor.h"

namespace qr {

DynamicsEditor::Definition LimiterEditor::limiter() {
    // Knob order follows kKnobParams 0..3. Each caption is only marked for translation, in the
    // qr::DynamicsEditor context. Each triple gives the object names of the dial, the value label
    // and the caption.
    return {tr("LIMITER"),
            {Cmd::LimBypass},
            "ImgLimitByPass",
            {{kKnobParams[0], QT_TRANSLATE_NOOP("qr::DynamicsEditor", "THRESH"), {"msDial_Limit0", "Lbl_Limit0", "Lbl_Limit1_0"}},
             {kKnobParams[1], QT_TRANSLATE_NOOP("qr::DynamicsEditor", "S_Knee"), {"msDial_Limit1", "Lbl_Limit1", "Lbl_Limit1_1"}},
             {kKnobParams[2], QT_TRANSLATE_NOOP("qr::DynamicsEditor", "ATTACK"), {"msDial_Limit2", "Lbl_Limit2", "Lbl_Limit1_2"}},
             {kKnobParams[3], QT_TRANSLATE_NOOP("qr::DynamicsEditor", "RELEASE"), {"msDial_Limit3", "Lbl_Limit3", "Lbl_Limit1_3"}}}};
}

LimiterEditor::LimiterEditor(ParamOwner& owner, std::function<int()> channel, QWidget* parent)
    : DynamicsEditor(limiter(), owner, std::move(channel), parent) {}

} // namespace qr
