#include "document/CDesignExtent.h"

#include <algorithm>

#include "document/CDesign.h"
#include "model/CComponent.h"
#include "model/CComponentArray.h"
#include "model/CDrawRecArray.h"
#include "model/CNet.h"
#include "model/CNetArray.h"
#include "model/CPour.h"
#include "model/CTextArray.h"
#include "model/CWevraText.h"

namespace {

class CBox {
public:
    CBox() = default;
    explicit CBox(const CRect& start) : m_box(start), m_empty(false) { m_box.NormalizeRect(); }
    void Add(CPoint p)
    {
        if (m_empty) {
            m_box = CRect(p.x, p.y, p.x, p.y);
            m_empty = false;
            return;
        }
        m_box.left = std::min(m_box.left, p.x);
        m_box.top = std::min(m_box.top, p.y);
        m_box.right = std::max(m_box.right, p.x);
        m_box.bottom = std::max(m_box.bottom, p.y);
    }
    void Add(const CRect& rect)
    {
        Add(CPoint(rect.left, rect.top));
        Add(CPoint(rect.right, rect.bottom));
    }
    const CRect& Get() const { return m_box; }
    bool IsEmpty() const { return m_empty; }

private:
    CRect m_box;
    bool m_empty = true;
};

} // namespace

CRect CDesignExtent::Of(const CDesign& design)
{
    CBox box(CRect(0, 0, design.GetBoardWidth(), design.GetBoardHeight()));
    const CRec12Array& outline = design.GetBoardOutline();
    for (int32_t i = 0; i < outline.GetSize(); ++i)
        box.Add(CPoint(outline[i].x, outline[i].y));
    const CDrawRecArray& lines = design.GetLines();
    for (int32_t i = 0; i < lines.GetCount(); ++i)
        box.Add(lines.GetPoint(i));
    const CComponentArray& components = design.GetComponents();
    for (int32_t i = 0; i < components.GetCount(); ++i) {
        box.Add(components.GetBox(i));
        box.Add(components.GetPosition(i));
    }
    const CNetArray& nets = design.GetNets();
    for (int32_t n = 0; n < nets.GetCount(); ++n) {
        const CNet& net = *nets.GetNet(n);
        for (int32_t i = 0; i < net.GetVertexCount(); ++i)
            box.Add(CPoint(net.GetVertex(i).x, net.GetVertex(i).y));
    }
    const CTextArray& texts = design.GetTexts();
    for (int32_t i = 0; i < texts.GetCount(); ++i)
        box.Add(texts.GetText(i)->GetPosition());
    for (int32_t i = 0; i < design.GetPlaneCount(); ++i)
        box.Add(design.GetPlane(i).GetOutlineRect());
    return box.Get();
}

std::optional<CRect> CDesignExtent::OfSelection(const CDesign& design)
{
    CBox box;
    const CDrawRecArray& lines = design.GetLines();
    for (int32_t i = 0; lines.GetSelectedCount() > 0 && i < lines.GetCount(); ++i) {
        if (lines.IsSelected(i))
            box.Add(lines.GetPoint(i));
    }
    const CComponentArray& components = design.GetComponents();
    for (int32_t i = 0; components.GetSelectedCount() > 0 && i < components.GetCount(); ++i) {
        if (!components.IsSelected(i))
            continue;
        box.Add(components.GetBox(i));
        box.Add(components.GetPosition(i));
        const CComponent& component = *components.GetComponent(i);
        for (const int32_t kind :
             {CComponent::textReference, CComponent::textType, CComponent::textShapeName})
            box.Add(component.GetTextPoint(kind));
        for (int32_t pad = 0; pad < components.GetShapePadCount(i); ++pad)
            box.Add(components.GetPadPosition(i, pad));
    }
    const CNetArray& nets = design.GetNets();
    for (int32_t n = 0; n < nets.GetCount(); ++n) {
        const CNet& net = *nets.GetNet(n);
        for (int32_t i = 0; net.GetSelectedCount() > 0 && i < net.GetVertexCount(); ++i) {
            if (net.IsVertexSelected(i))
                box.Add(CPoint(net.GetVertex(i).x, net.GetVertex(i).y));
        }
    }
    const CTextArray& texts = design.GetTexts();
    for (int32_t i = 0; texts.GetSelectedCount() > 0 && i < texts.GetCount(); ++i) {
        if (texts.IsSelected(i))
            box.Add(texts.GetText(i)->GetPosition());
    }
    for (int32_t i = 0; i < design.GetPlaneCount(); ++i) {
        if (design.GetPlane(i).IsSelected())
            box.Add(design.GetPlane(i).GetOutlineRect());
    }
    if (box.IsEmpty())
        return std::nullopt;
    return box.Get();
}
