#include "document/CCircularPlacement.h"

#include <optional>
#include <string>
#include <utility>

#include "document/CDesign.h"
#include "document/CDocumentHistory.h"
#include "document/CDocumentWindows.h"
#include "document/CEditSession.h"
#include "framework/CNumberText.h"
#include "framework/Numeric.h"
#include "model/CAngleText.h"
#include "model/CComponentArray.h"
#include "model/CFieldRange.h"
#include "model/CLengthText.h"
#include "model/Geometry.h"

namespace {

constexpr double defaultEnd = 360.0;

std::string Shown(const CEditSession& session, int64_t length)
{
    return CLengthText::FormatLength(session.GetUnit(), SaturateToInt(length));
}

// A place typed relative to the user offset; nothing, with the user told, for a text that is
// no length or lies beyond where a point can.
std::optional<int32_t> Typed(const CEditSession& session, const std::string& length, int32_t origin,
                             const char* field)
{
    const std::optional<int32_t> typed =
        FieldRanges::position.Less(origin).TakeLength(session.GetUnit(), length, field);
    return typed ? std::optional<int32_t>(*typed + origin) : std::nullopt;
}

} // namespace

CDialogService::CircularPlacement CCircularPlacement::Presets(const CEditSession& session)
{
    const CPoint cursor = session.GetCursor();
    const CPoint origin = session.GetOrigin();
    CDialogService::CircularPlacement values;
    values.xCenter = Shown(session, int64_t(cursor.x) - origin.x);
    values.yCenter = Shown(session, int64_t(cursor.y) - origin.y);
    values.radius = Shown(session, defaultRadius);
    values.angleBegin = CNumberText::FormatFixed(0.0, 4);
    values.angleEnd = CNumberText::FormatFixed(defaultEnd, 1);
    values.angleTotal = values.angleEnd;
    values.angleFirst = CAngleText::Format(0);
    values.anglePer = CAngleText::Format(0);
    return values;
}

bool CCircularPlacement::OnMoveArrayCircular(CDesign& design, const CEditSession& session,
                                             CDocumentHistory& history, CDocumentWindows& windows,
                                             const std::function<void()>& modified)
{
    CComponentArray& components = design.GetComponents();
    std::vector<std::string> references;
    for (int32_t i = 0; i < components.GetCount(); ++i)
        references.push_back(components.GetReference(i));
    CDialogService::CircularPlacement values = Presets(session);
    if (CDialogService::Get().CompCircular(references, values) != CDialogService::resultOk ||
        values.moved.empty())
        return false;
    // A placement refused, or one that moves nothing, leaves no undo step.
    int32_t moved = 0;
    history.EditIfChanged([&] {
        moved = Place(design, session, values);
        design.RebuildNetPins();
        return moved > 0;
    });
    if (moved > 0)
        modified();
    windows.RedrawBoardViews();
    return moved > 0;
}

int32_t CCircularPlacement::Place(CDesign& design, const CEditSession& session,
                                  const CDialogService::CircularPlacement& values)
{
    CComponentArray& components = design.GetComponents();
    const auto n = int32_t(values.moved.size());
    if (n == 0)
        return 0;
    const CPoint origin = session.GetOrigin();
    // Each text is read whole, in turn: the first refused is told and nothing moves.
    const std::optional<int32_t> x = Typed(session, values.xCenter, origin.x, "Circle centre x");
    const std::optional<int32_t> y =
        x ? Typed(session, values.yCenter, origin.y, "Circle centre y") : std::nullopt;
    const std::optional<int32_t> typedRadius =
        y ? CFieldRange{0, 2 * FieldRanges::coordinate}.TakeLength(session.GetUnit(), values.radius,
                                                                   "Circle radius")
          : std::nullopt;
    std::optional<int32_t> angles[4];
    const std::pair<const std::string*, const char*> angleFields[4] = {
        {&values.angleBegin, "Circle first angle"},
        {&values.angleEnd, "Circle last angle"},
        {&values.angleFirst, "Component rotation"},
        {&values.anglePer, "Component rotation step"}};
    bool taken = typedRadius.has_value();
    for (size_t k = 0; k < 4 && taken; ++k) {
        angles[k] = FieldRanges::twoTurns.TakeAngle(*angleFields[k].first, angleFields[k].second);
        taken = angles[k].has_value();
    }
    if (!taken)
        return 0;
    const CPoint centre(*x, *y);
    const int32_t radius = *typedRadius;
    const double begin = *angles[0] * 0.001;
    const double step = (*angles[1] * 0.001 - begin) / n;
    const double first = *angles[2] * 0.001;
    const double per = *angles[3] * 0.001;
    // Each angle from its index, rounded: sums and truncation would drift off the thousandths
    // typed.
    const auto placeOf = [&](int32_t k) {
        const CPoint offset = RotatePoint(radius, 0, RoundToInt((begin + k * step) * 1000.0));
        return std::pair(int64_t(centre.x) + offset.x, int64_t(centre.y) + offset.y);
    };
    // None is moved where one would reach beyond the coordinates a board uses, which the user is
    // told of as the dialog shows places, relative to the user offset.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = values.moved[size_t(k)];
        if (!components.IsIndex(i))
            continue;
        const CFieldRange places = components.PlacesOf(i);
        const auto [x, y] = placeOf(k);
        if (!places.Less(origin.x).TakeLength(session.GetUnit(), x - origin.x, "Component x") ||
            !places.Less(origin.y).TakeLength(session.GetUnit(), y - origin.y, "Component y"))
            return 0;
    }
    int32_t placed = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = values.moved[size_t(k)];
        if (!components.IsIndex(i))
            continue;
        const auto [x, y] = placeOf(k);
        components.MoveTo(i, int32_t(x), int32_t(y));
        components.RotateTo(i, RoundToInt((first + k * per) * 1000.0));
        ++placed;
    }
    return placed;
}
