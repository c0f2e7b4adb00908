/*
 * Draws a coloured overlay window over an inspected control and builds an HTML report about that
 * control. For the overlay, DessinerSurimpression works out a screen rectangle for the mode, moves
 * the window there, paints its bitmap relative to that rectangle's corner and asks for a repaint;
 * PaintWindow then only copies the bitmap. For the report, HtmlInfosDebug joins titled sections:
 * visibility counts gathered recursively from the descendants, images, the categories the control
 * gives through IInfoDebug, and its popup menu. Modes 3 and 4 need the tree from SetArbre first;
 * without it they change nothing.
 */
#include "console/outils/SurimpressionEspion.h"

#include <algorithm>
#include <map>
#include <vector>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/OpaciteFenetre.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Base/Format.h"
#include "console/outils/VisibiliteControles.h"

namespace {

// LibelleCategorieDebug indexes this array with the category's value, so the order must follow the
// values of TypeDebugGenerique; moving an entry mislabels sections of the report.
constexpr StringView kLibellesCategories[] = {u"Erreur", u"Recommandation", u"InfoColonnes",
                                              u"Menu",   u"Infos",          u"SurAccederHint"};

TRect Decaler(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left + ADx, ARect.Top + ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

TRect Union(const TRect& A, const TRect& B) {
  // The outermost edge is taken on each side, so the result also covers the gap between the two: 0
  // to 10 and 30 to 40 give 0 to 40.
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

TRect RectEcranClientSurimpression(const TControl& AControle) {
  const TPoint origine = AControle.GetClientOrigin();
  const TRect client = AControle.GetClientRect();
  return {origine.X, origine.Y, origine.X + client.Width(), origine.Y + client.Height()};
}

// The windowed control's window on the screen narrowed to its client area where they differ; a
// windowless control's client area.
TRect RectBase(const TControl& AControle) {
  TRect rect = RectEcranClientSurimpression(AControle);
  if (const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle)) {
    const TRect client = fenetre->RectangleClientFenetre();
    const TPoint origine = fenetre->GetClientOrigin();
    // Stepping back from the client origin by the client area's offset gives the window's own
    // corner: an origin of 108 with an offset of 8 gives 100.
    rect = {origine.X - client.Left, origine.Y - client.Top,
            origine.X - client.Left + fenetre->GetWidth(),
            origine.Y - client.Top + fenetre->GetHeight()};
    // Each axis is narrowed on its own. Where it is, the rectangle starts at the client origin,
    // from which the bounds of child controls count, so the mode that shifts those bounds by this
    // corner stays aligned.
    if (fenetre->GetClientWidth() != fenetre->GetWidth()) {
      rect.Left = origine.X;
      rect.Right = origine.X + fenetre->GetClientWidth();
    }
    if (fenetre->GetClientHeight() != fenetre->GetHeight()) {
      rect.Top = origine.Y;
      rect.Bottom = origine.Y + fenetre->GetClientHeight();
    }
  }
  // A control of no width or height still gets one pixel each way, so the rectangle is never
  // empty.
  rect.Right = std::max(rect.Right, rect.Left + 1);
  rect.Bottom = std::max(rect.Bottom, rect.Top + 1);
  return rect;
}

// Modes 3 and 4: the rectangles of the controls of the same class under the nearest scrolling
// node; false when there is nothing to draw.
bool RectsIdentiques(TWCtrlFrameRect& AOverlay, TControl& AControle, int32_t AMode, TRect& AO,
                     std::vector<TRect>& ARects) {
  TKzTreeviewListe* arbre = AOverlay.GetArbre();
  if (!arbre) return false;
  // Mode 3 starts from the control's own node, mode 4 from the first node of the tree.
  uint32_t numero = AMode == kModeIdentiquesConteneur ? arbre->TrouverNoeudParData(&AControle)
                                                      : arbre->GetPremierNoeud();
  // The starting node is tested too, so a scrolling control is its own container. Reaching node 0
  // means that no scrolling control was found at or above the start.
  while (numero != 0 && !dynamic_cast<TScrollingWinControl*>(arbre->Noeud(numero).Data))
    numero = arbre->GetPere(numero);
  if (numero == 0) return false;
  auto* conteneur = static_cast<TScrollingWinControl*>(arbre->Noeud(numero).Data);
  AO = RectBase(*conteneur);
  for (const uint32_t fils : arbre->GetFils(numero)) {
    // Child number 0 and nodes that hold no control are passed over. Class names must then be
    // equal, so a derived class does not match, while the inspected control can itself be among
    // the matches.
    auto* controle = fils != 0 ? dynamic_cast<TControl*>(arbre->Noeud(fils).Data) : nullptr;
    if (!controle || controle->ClassName() != AControle.ClassName()) continue;
    const TRect rect = RectEcranClientSurimpression(*controle);
    AO = Union(AO, rect);
    ARects.push_back(Decaler(rect, -AO.Left, -AO.Top));
  }
  return true;
}

// Compares the control's bounds with its parent's client area, both in the parent's coordinates.
// Each side that sticks out gets a red triangle against that edge of the parent, and the parent is
// then framed. The comparisons are strict, so a control that just touches an edge draws nothing,
// nor does one without a parent.
void DessinerDepassements(TCanvas& ACanvas, TControl& AControle, const TRect& AO, int32_t AD,
                          const TSize& ATaille) {
  TWinControl* parent = AControle.GetParent();
  if (!parent) return;
  const TRect client = parent->GetClientRect();
  const TRect bornes = AControle.GetBoundsRect();
  const bool gauche = bornes.Left<client.Left, droite = bornes.Right> client.Right;
  const bool haut = bornes.Top<client.Top, bas = bornes.Bottom> client.Bottom;
  if (!gauche && !droite && !haut && !bas) return;
  // The parent's client area in the overlay's own coordinates.
  const TRect p = Decaler(RectEcranClientSurimpression(*parent), -AO.Left, -AO.Top);
  // One and a half times the digit width, cut to a whole number: 7 gives 10.
  const int32_t d = static_cast<int32_t>(AD * 1.5);
  // The smaller of the parent's and the overlay's size is used for centring, since a large parent
  // would otherwise push the triangles far beyond a small bitmap: widths of 400 and 100 with d at
  // 10 give p.Left + 45.
  const int32_t centreX = p.Left + (std::min(p.Width(), ATaille.cx) - d) / 2;
  const int32_t centreY = p.Top + (std::min(p.Height(), ATaille.cy) - d) / 2;
  const TColor rouge = GetCouleurRouge(false);
  if (gauche) DessinerTriangle(ACanvas, p.Left, centreY, d, kDirectionGauche, rouge, rouge);
  if (droite) DessinerTriangle(ACanvas, p.Right - d, centreY, d, kDirectionDroite, rouge, rouge);
  if (bas) DessinerTriangle(ACanvas, centreX, p.Bottom - d, d, kDirectionBas, rouge, rouge);
  if (haut) DessinerTriangle(ACanvas, centreX, p.Top, d, kDirectionHaut, rouge, rouge);
  DessinerCadre(ACanvas, rouge, p);
}

// Draws the control's black outline, adds what the mode shows and ends with the overflow marks. AR
// is the control's rectangle and AO the overlay's, both on the screen; their difference turns
// control coordinates into bitmap ones. With a left margin of 3, AR.Left at 100 and AO.Left at 97
// shift the drawing by 3.
void DessinerBoiteControle(TCanvas& ACanvas, TControl& AControle, int32_t AMode, const TRect& AR,
                           const TRect& AO, const TSize& ATaille) {
  const TPoint decalage{AR.Left - AO.Left, AR.Top - AO.Top};
  const TRect controle{decalage.X, decalage.Y, decalage.X + AControle.GetWidth(),
                       decalage.Y + AControle.GetHeight()};
  ACanvas.GetPen()->SetColor(clBlack);
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.Rectangle(controle);
  ACanvas.GetFont()->SetSize(8);
  ACanvas.GetFont()->SetStyle(fsBold);
  // The digit width places the tab orders and scales the triangles, so it must be measured after
  // the font's size and style are set.
  const int32_t d = ACanvas.TextWidth(u"0");
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  if (AMode == kModeFilsDirects && fenetre) {
    for (int32_t i = 0; i < fenetre->GetControlCount(); ++i) {
      TControl* enfant = fenetre->GetControls(i);
      const TRect cadre = Decaler(enfant->GetBoundsRect(), decalage.X, decalage.Y);
      DessinerCadre(ACanvas,
                    EstReellementVisible(enfant) ? GetCouleurVerte(false) : GetCouleurRouge(false),
                    cadre);
      if (auto* fils = dynamic_cast<TWinControl*>(enfant)) {
        ACanvas.GetBrush()->SetStyle(bsClear);
        ACanvas.TextOut(cadre.Right - d, cadre.Top, Format(u"%d", {fils->GetTabOrder()}));
      }
    }
  } else if (AMode == kModeMargesPadding && fenetre) {
    const TPadding& padding = fenetre->GetPadding();
    // With no padding at all the inner frame would fall exactly on the outline, so it is left out.
    if (padding.Left || padding.Top || padding.Right || padding.Bottom)
      DessinerCadre(ACanvas, GetCouleurVerte(false),
                    {controle.Left + padding.Left, controle.Top + padding.Top,
                     controle.Right - padding.Right, controle.Bottom - padding.Bottom});
  } else if (AMode == kModeZoneCliente && fenetre) {
    DessinerCadre(ACanvas, GetCouleurVerte(false),
                  Decaler(RectEcranClientSurimpression(*fenetre), -AO.Left, -AO.Top));
  }
  DessinerDepassements(ACanvas, AControle, AO, d, ATaille);
}

template <class I>
IPtr<I> InterfaceControle(TControl& AControle) {
  void* interface = nullptr;
  if (!AControle.GetInterface(I::IID, &interface)) return nullptr;
  return IPtr<I>::Adopter(static_cast<I*>(interface));
}

// Walks the whole tree below AParent, passing down whether every parent so far is visible. A
// visible button in a hidden panel therefore counts as invisible.
void CompterDescendants(const TWinControl& AParent, bool AParentsVisibles,
                        std::map<String, std::pair<int32_t, int32_t>>& ACompteurs) {
  for (int32_t i = 0; i < AParent.GetControlCount(); ++i) {
    const TControl* enfant = AParent.GetControls(i);
    const bool visible = AParentsVisibles && enfant->GetVisible();
    // The first control of a class creates its entry with both counts at zero.
    auto& [visibles, invisibles] = ACompteurs[enfant->ClassName()];
    ++(visible ? visibles : invisibles);
    if (const auto* fenetre = dynamic_cast<const TWinControl*>(enfant))
      CompterDescendants(*fenetre, visible, ACompteurs);
  }
}

// The content is appended after Format has run, so a percent sign in it stays plain text. Empty
// content still leaves the title.
String Section(StringView ATitre, StringView AContenu) {
  return Format(
             u"<div style=\"text-decoration: underline; font-weight: bold;font-size: 12pt; "
             u"margin-bottom: 6px;\">%s</div>",
             {String(ATitre)}) +
         String(AContenu);
}

String NombreOuVide(int32_t ANombre) { return ANombre == 0 ? String() : Format(u"%d", {ANombre}); }

}  // namespace

// The bitmap is created together with the form, so GetBitmap can return a reference even before
// anything has been drawn.
TWCtrlFrameRect::TWCtrlFrameRect(TCleComposant ACle, TComponent* AOwner)
    : TForm(ACle, AOwner, CreateNew), FBitmap(std::make_unique<TBitmap>()) {
  BorderStyle = bsNone;
  BorderIcons = 0;
  PopupParent = nullptr;
  SetEnabled(false);
}

void TWCtrlFrameRect::CreateWnd() {
  TForm::CreateWnd();
  // The opacity belongs to the window handle, so it is set after the base class has created the
  // window, and again each time the window is recreated.
  DefinirOpaciteFenetre(GetHandle(), kOpaciteSurimpression);
}

void TWCtrlFrameRect::PaintWindow(HDC ADc) { ADc->Draw(0, 0, FBitmap.get()); }

// White dots over a solid line keep the frame visible on light and dark grounds alike. The canvas
// is left with a clear brush and a white dotted pen, so a caller that goes on drawing must set its
// own.
void DessinerCadre(TCanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetPen()->SetColor(ACouleur);
  ACanvas.Rectangle(ARect);
  ACanvas.GetPen()->SetStyle(psDot);
  ACanvas.GetPen()->SetColor(clWhite);
  ACanvas.Rectangle(ARect);
}

// Screen rectangles come first, r for the control and o for the overlay, and the drawing follows
// relative to the corner of o. The overlay is not touched before o is known, which is what lets
// modes 3 and 4 give up without side effects.
void DessinerSurimpression(TWCtrlFrameRect& AOverlay, TControl& AControle, int32_t AMode) {
  const TRect r = RectBase(AControle);
  TRect o = r;
  std::vector<TRect> identiques;
  const bool modeIdentiques = AMode == kModeIdentiquesConteneur || AMode == kModeIdentiquesArbre;
  if (modeIdentiques) {
    if (!RectsIdentiques(AOverlay, AControle, AMode, o, identiques)) return;
  } else if (AMode == kModeFilsDirects) {
    // Children can lie outside their parent, so the overlay grows to hold them: with r.Left at
    // 100, a child whose Left is -10 moves o.Left to 90.
    if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle))
      for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
        o = Union(o, Decaler(fenetre->GetControls(i)->GetBoundsRect(), r.Left, r.Top));
  } else if (AMode == kModeMargesPadding && AControle.GetAlignWithMargins() &&
             AControle.GetParent()) {
    // Margins widen the overlay only when the control applies them and has a parent; otherwise it
    // keeps the control's own rectangle.
    const TMargins& marges = AControle.GetMargins();
    o = {r.Left - marges.Left, r.Top - marges.Top, r.Right + marges.Right,
         r.Bottom + marges.Bottom};
  }
  // In modes 3 and 4 the colour tells nothing about visibility: it is sky blue even for a hidden
  // control.
  const TColor couleur =
      EstReellementVisible(&AControle) || modeIdentiques ? clSkyBlue : kCouleurSurimpressionMasquee;
  AOverlay.SetCouleur(couleur);
  AOverlay.SetBounds(o.Left, o.Top, o.Width(), o.Height());
  TBitmap& bitmap = AOverlay.GetBitmap();
  bitmap.SetSize(o.Width(), o.Height());
  TCanvas& canevas = *bitmap.GetCanvas();
  // The bitmap is kept between calls and drawing leaves its brush clear, so the solid style must
  // be set again or the fill would not cover the previous picture.
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(couleur);
  canevas.FillRect({0, 0, o.Width(), o.Height()});
  if (modeIdentiques) {
    // With no match the list gets one rectangle the size of the overlay, which frames the
    // container itself.
    if (identiques.empty()) identiques.push_back({0, 0, o.Width(), o.Height()});
    canevas.GetBrush()->SetStyle(bsClear);
    for (const TRect& rect : identiques) {
      canevas.GetPen()->SetStyle(psSolid);
      canevas.GetPen()->SetColor(clBlack);
      canevas.Rectangle(rect);
      canevas.GetPen()->SetColor(clWhite);
      // The white outline lies one pixel inside the black one, so neither hides the other.
      canevas.Rectangle({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
    }
    canevas.GetFont()->SetSize(10);
    canevas.TextOut(0, 0,
                    Format(u"%d %s trouvé(s)",
                           {static_cast<int32_t>(identiques.size()), AControle.ClassName()}));
  } else {
    DessinerBoiteControle(canevas, AControle, AMode, r, o, {o.Width(), o.Height()});
  }
  // The picture is complete at this point; the request makes the window copy it at its next paint.
  AOverlay.Invalidate();
}

String TexteEfficience(int32_t AVisibles, int32_t AInvisibles) {
  // This also keeps the division below from having a zero divisor.
  if (AVisibles + AInvisibles <= 0) return u".";
  // The product is made in 64 bits because a large count times 100 would overflow 32. The share is
  // cut, not rounded: 2 visible and 5 invisible give 200 / 7 = 28, shown on red, and 1 with 2
  // gives 33, on orange.
  const int32_t part = static_cast<int32_t>(int64_t{AVisibles} * 100 / (AVisibles + AInvisibles));
  const String texte = Format(u"%d%%", {part});
  if (part < 30)
    return Format(
        u"<span style=\"font-weight: bold; background-color: red; color: white;\">%s</span>",
        {texte});
  if (part < 50)
    return Format(
        u"<span style=\"font-weight: bold; background-color: orange; color: white;\">%s</span>",
        {texte});
  return texte;
}

String TableEfficience(const TControl& AControle) {
  const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle);
  if (!fenetre) return String();
  std::map<String, std::pair<int32_t, int32_t>> compteurs;
  // The count starts as if the inspected control were visible, so the shares describe its content
  // even when the control itself is hidden.
  CompterDescendants(*fenetre, true, compteurs);
  if (compteurs.empty()) return String();
  String lignes;
  int32_t visibles = 0, invisibles = 0;
  for (const auto& [classe, nombres] : compteurs) {
    lignes += Format(
        u"<tr><td style=\"text-align: left;\">%s</td><td>%s</td><td>%s</td>"
        u"<td>%s</td></tr>",
        {classe, NombreOuVide(nombres.first), NombreOuVide(nombres.second),
         TexteEfficience(nombres.first, nombres.second)});
    visibles += nombres.first;
    invisibles += nombres.second;
  }
  // The last row gives the number of distinct classes, the two totals and the share worked out
  // from those totals, not an average of the rows.
  return Format(
      u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th>"
      u"<th>VISIBLE</th><th>INVISIBLE</th><th>EFFICACITE</th></tr>%s<tr><th>%d</th>"
      u"<th>%d</th><th>%d</th><th>%s</th></tr></table>",
      {lignes, static_cast<int32_t>(compteurs.size()), visibles, invisibles,
       TexteEfficience(visibles, invisibles)});
}

StringView LibelleCategorieDebug(TypeDebugGenerique ACategorie) {
  return kLibellesCategories[ACategorie];
}

String HtmlInfosDebug(TControl& AControle, const TypeOptionsInfosDebug& AOptions) {
  String html;
  if (AOptions.Efficience) html += Section(u"Efficience", TableEfficience(AControle));
  if (AOptions.Images) html += Section(u"Images", RapportImagesControle(AControle, false));
  bool avecMenu = true;
  if (const IPtr<IInfoDebug> infos = InterfaceControle<IInfoDebug>(AControle)) {
    // Both the interface and the dictionary may be missing; the control then adds no section of
    // its own and the popup menu below is still considered.
    if (std::unique_ptr<TypeDicoDebug> dico = infos->GetInfosDebug(AOptions.Categories)) {
      for (const auto& [categorie, texte] : *dico)
        if (AOptions.Categories & BitDebug(categorie))
          html += Section(LibelleCategorieDebug(categorie), texte);
      // A control that describes its menu itself must not get a second menu section built from its
      // PopupMenu.
      avecMenu = !dico->contains(dgInfosMenu);
    }
  }
  auto* menu = dynamic_cast<TMenu*>(AControle.PopupMenu);
  if (avecMenu && (AOptions.Categories & BitDebug(dgInfosMenu)) && menu)
    html += Section(LibelleCategorieDebug(dgInfosMenu), TKzPopupMenu::MenuEnHtml(*menu));
  return html;
}
