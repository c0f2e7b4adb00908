/*
 * Shows a credits window built from a fixed table of components and licences. Preparer keeps the
 * rows whose group bits match and creates two labels for each; Disposer then measures the texts,
 * places the labels and sizes the form. Preparer has to come first, and SurAffichage calls it with
 * all groups when nobody has. FCredits links the steps: each label's Tag is its row's index there,
 * which the click handlers use to find the address to open. A change of dpi runs Disposer again
 * through a posted message.
 */
#include "console/coquille/FicheMentionsLegales.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(FicheMentionsLegales, Titre, u"Mentions légales");
KZ_CHAINE_RESSOURCE(FicheMentionsLegales, Fermer, u"Fermer");
// Four sentences for two choices: one component or several, and with or without an application
// name. Those with %s go through Format, which puts the name in.
KZ_CHAINE_RESSOURCE(FicheMentionsLegales, UnComposant,
                    u"MORVANE utilise le composant suivant dans ses applications :");
KZ_CHAINE_RESSOURCE(FicheMentionsLegales, UnComposantDans,
                    u"Dans %s, MORVANE utilise le composant suivant :");
KZ_CHAINE_RESSOURCE(FicheMentionsLegales, ComposantsDans,
                    u"Dans %s, MORVANE utilise les composants suivants :");
KZ_CHAINE_RESSOURCE(FicheMentionsLegales, Composants,
                    u"MORVANE utilise les composants suivants dans ses applications :");

namespace {

constexpr char16_t kMit[] = u"https://opensource.org/license/mit";
constexpr char16_t kBsd[] = u"https://opensource.org/license/bsd-3-clause";
constexpr char16_t kMpl[] = u"https://www.mozilla.org/en-US/MPL/2.0/";
constexpr char16_t kWpCubed[] = u"https://www.wpcubed.com/";
constexpr char16_t kAddictive[] = u"https://www.addictivesoftware.com/";

// Short names for the group bits, to keep the table readable. A row marked G2 | G4 holds 6: a
// request for group 1 skips it, a request for group 4 keeps it.
constexpr uint8_t G1 = kGroupeCredits1;
constexpr uint8_t G2 = kGroupeCredits2;
constexpr uint8_t G4 = kGroupeCredits4;

// Rows 2 and 30 have no counterpart in this build: a descriptive name, no site.
constexpr std::array<TypeLigneCredits, 30> kCredits{{
    {u"Chromium Embedded Framework", u"https://bitbucket.org/chromiumembedded/cef",
     u"(New BSD License)", kBsd, G2},
    {u"Enveloppe de Chromium Embedded Framework pour la bibliothèque de composants", u"",
     u"(Lesser GNU General Public License)", u"https://www.gnu.org/licenses/lgpl-3.0.html", G2},
    {u"TinyMCE", u"https://www.tiny.cloud/", u"(GNU Lesser General Public License, version 2.1)",
     u"https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html", G2 | G4},
    {u"ICU", u"https://icu.unicode.org/", u"(Unicode license)",
     u"https://www.unicode.org/license.txt", G1 | G2},
    {u"jQuery", u"https://jquery.com/", u"(MIT License)", kMit, G1 | G2 | G4},
    {u"jQuery QR Code", u"https://github.com/jeromeetienne/jquery-qrcode", u"(MIT License)", kMit,
     G4},
    {u"Forge-JS", u"https://github.com/digitalbazaar/forge", u"(New BSD License)", kBsd, G4},
    {u"Pako", u"https://github.com/nodeca/pako", u"(MIT License)", kMit, G4},
    {u"Montserrat Font Project", u"https://github.com/JulietaUla/Montserrat",
     u"(SIL Openfontlicense1.1)", u"https://openfontlicense.org/", G4},
    {u"Es6-promise", u"https://github.com/stefanpenner/es6-promise", u"(MIT License)", kMit, G1},
    {u"Katex", u"https://katex.org/", u"(MIT License)", kMit, G2 | G4},
    {u"MathQuill", u"https://github.com/mathquill/mathquill", u"(Mozilla Public License v 2.0)",
     kMpl, G2 | G4},
    {u"Html2canvas", u"https://html2canvas.hertzen.com/", u"(MIT License)", kMit, G2 | G4},
    {u"UPNG", u"https://github.com/photopea/UPNG.js", u"(MIT License)", kMit, G2 | G4},
    {u"UZIP", u"https://github.com/photopea/UZIP.js", u"(MIT License)", kMit, G2 | G4},
    {u"jsPDF", u"https://github.com/parallax/jsPDF", u"(MIT License)", kMit, G4},
    {u"Lottie-player", u"https://github.com/LottieFiles/lottie-player", u"(MIT License)", kMit, G4},
    {u"qr-scanner", u"https://github.com/nimiq/qr-scanner", u"(MIT License)", kMit, G4},
    {u"signature-pad", u"https://github.com/szimek/signature_pad", u"(MIT License)", kMit, G4},
    {u"DOMPurify", u"https://github.com/cure53/DOMPurify", u"(Mozilla Public License, v. 2.0)",
     kMpl, G1 | G2 | G4},
    {u"vmsg", u"https://github.com/Kagami/vmsg", u"(CCO)",
     u"https://creativecommons.org/publicdomain/zero/1.0/", G2 | G4},
    {u"zxing-cpp", u"https://github.com/zxing-cpp/zxing-cpp", u"(Apache License, Version 2.0)",
     u"https://www.apache.org/licenses/LICENSE-2.0", G1 | G2 | G4},
    {u"PEP", u"https://github.com/jquery/PEP", u"(JQUERY licence)", u"https://jquery.org/license/",
     G1},
    {u"ADDICTIVE", kAddictive, u"(Licence)", kAddictive, G1 | G2},
    {u"libxml2", u"https://gitlab.gnome.org/GNOME/libxml2", u"", u"", G1 | G2},
    {u"WPDF", kWpCubed, u"(Team Licence)", kWpCubed, G1 | G2},
    {u"WPTOOLS", kWpCubed, u"(Team Licence)", kWpCubed, G1 | G2},
    {u"WPVIEW PDF", kWpCubed, u"(Team Licence)", kWpCubed, G2},
    {u"Zoomist", u"https://github.com/cotton123236/zoomist", u"(MIT License)", kMit, G4},
    {u"Gestionnaire de mémoire de l'environnement d'exécution", u"",
     u"(Unlimited User Site Licence)", u"", G1 | G2 | G4},
}};

// Places at 96 dpi.
constexpr int32_t kHauteurPanelFermer = 28;
constexpr int32_t kLargeurBtnFermer = 71;
constexpr int32_t kGaucheModele = 10;
constexpr int32_t kHautModele = 30;
constexpr int32_t kHauteurLabel = 15;
constexpr int32_t kGaucheExplication = 5;
constexpr int32_t kHautExplication = 8;
// Posted to itself after a change of dpi, once the layer has set the new bounds.
constexpr UINT WM_DISPOSER_MENTIONS_LEGALES = 0x3430;
constexpr TColor kBleuLien = 0xFF0000;  // clBlue: BGR

// The table's addresses are public https pages; nothing else is handed to the desktop.
void OuvrirAdresse(const String& AAdresse) {
  // An empty address fails this test too, so a row without a link opens nothing. The comparison is
  // case-sensitive: an address added to the table needs its scheme in lower case.
  if (AAdresse.starts_with(u"https://")) OuvrirDansBureau(AAdresse);
}

}  // namespace

// The span points into a constant array of static duration, so callers may keep it as long as the
// program runs.
std::span<const TypeLigneCredits> TableCredits() { return kCredits; }

TFicheMentionsLegales::TFicheMentionsLegales(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheMentionsLegales_RS_Titre), 1) {}

void TFicheMentionsLegales::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  SetMaximiser(false);
  SetResizeable(false);
  SetConstraints({100, 100, 0, 0});
  KeyPreview = true;

  CreerComposantDans(PanelFermer, this);
  PanelFermer->BorderStyle = bsNone;
  PanelFermer->BevelOuter = bvNone;
  PanelFermer->SetParent(this);
  // Provisional bounds, from the client size at this point; Disposer sets them again once the form
  // has its final size.
  PanelFermer->SetBounds(0, GetClientHeight() - kHauteurPanelFermer, GetClientWidth(),
                         kHauteurPanelFermer);
  PanelFermer->SetAnchors(akLeft | akRight | akBottom);
  CreerComposantDans(BtnFermer, this);
  BtnFermer->SetParent(PanelFermer);
  BtnFermer->SetCaption(ChargerChaine(FicheMentionsLegales_RS_Fermer));
  BtnFermer->SetBounds(PanelFermer->GetWidth() - kLargeurBtnFermer - 10, 2, kLargeurBtnFermer, 23);
  // Escape acts as a click on this button. Afficher ignores the modal result, so mrCancel serves
  // just to end the modal loop.
  BtnFermer->Cancel = true;
  BtnFermer->ModalResult = mrCancel;

  CreerComposantDans(LabelExplication, this);
  LabelExplication->SetParent(this);
  LabelExplication->SetAutoSize(false);
  LabelExplication->SetWordWrap(true);
  LabelExplication->SetBounds(kGaucheExplication, kHautExplication, 100, kHauteurLabel);

  // Makes a label that serves as a pattern for the rows: CreerLabelDepuisModele copies its font
  // and click handler, and Disposer starts the list at its position. The width of 100 is not
  // passed on, as Placer measures each copy.
  const auto modele = [this](TKzLabel*& ALabel, TFontStyles AStyle, TNotifyEvent AClic) {
    CreerComposantDans(ALabel, this);
    ALabel->SetParent(this);
    ALabel->SetAutoSize(false);
    ALabel->SetBounds(kGaucheModele, kHautModele, 100, kHauteurLabel);
    ALabel->GetFont()->SetColor(kBleuLien);
    ALabel->GetFont()->SetStyle(AStyle);
    ALabel->Cursor = crHandPoint;
    ALabel->OnClick = AClic;
  };
  modele(LabelModele, fsBold | fsUnderline,
         TNotifyEvent(this, &TFicheMentionsLegales::LabelModeleClick));
  modele(LabelInfoModele, 0, TNotifyEvent(this, &TFicheMentionsLegales::LabelInfoModeleClick));
}

void TFicheMentionsLegales::Afficher(uint8_t AGroupes, StringView ANomApplication) {
  auto* fiche = CreerComposant<TFicheMentionsLegales>(nullptr);
  // With no owner, nothing else would destroy the form; the guard does it on return and on an
  // exception from Preparer or ShowModal.
  struct TLiberation {
    TFicheMentionsLegales* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->Preparer(AGroupes, ANomApplication);
  fiche->ShowModal();
}

// May be called again: the labels of the previous choice are destroyed first. It creates labels
// without placing them, so a call made while the form is shown needs Disposer after it.
void TFicheMentionsLegales::Preparer(uint8_t AGroupes, StringView ANomApplication) {
  // Tells SurAffichage that a choice has been made. It holds even when no row matches, so an empty
  // list is not replaced by the full one.
  FPrepare = true;
  FNomApplication = String(ANomApplication);
  LabelModele->SetVisible(false);
  LabelInfoModele->SetVisible(false);
  // FCredits holds plain pointers: clearing it without destroying the labels would leave them on
  // the form with tags that no longer match.
  for (TypeCredit& credit : FCredits) {
    Detruire(credit.FLabel);
    Detruire(credit.FLabelInfo);
  }
  FCredits.clear();
  for (const TypeLigneCredits& ligne : kCredits) {
    // One common bit is enough. With AGroupes 5, a row of group 4 stays (4 & 5 = 4) and a row of
    // group 2 goes (2 & 5 = 0).
    if ((ligne.Groupes & AGroupes) == 0) continue;
    // The rank among the rows kept, not in the table, taken before the push_back so that it equals
    // the row's future index. With AGroupes 1 the first three rows are skipped, so ICU gets 0 and
    // jQuery 1.
    const auto rang = static_cast<int32_t>(FCredits.size());
    TypeCredit credit{nullptr, ligne.Nom, ligne.Site, nullptr, ligne.Licence, ligne.LienLicence};
    // Name and licence are judged separately: one can be a link while the other is plain text, as
    // in the second row, which has a licence address but no site.
    credit.FLabel = CreerLabelDepuisModele(*LabelModele, rang, !credit.StrLabelLien.empty());
    credit.FLabelInfo = CreerLabelDepuisModele(*LabelInfoModele, rang, !credit.StrInfoLien.empty());
    FCredits.push_back(std::move(credit));
  }
  // An empty list counts as not several and takes the singular sentence.
  const bool plusieurs = FCredits.size() > 1;
  if (FNomApplication.empty())
    LabelExplication->SetCaption(ChargerChaine(plusieurs ? FicheMentionsLegales_RS_Composants
                                                         : FicheMentionsLegales_RS_UnComposant));
  else
    LabelExplication->SetCaption(
        Format(ChargerChaine(plusieurs ? FicheMentionsLegales_RS_ComposantsDans
                                       : FicheMentionsLegales_RS_UnComposantDans),
               {FNomApplication}));
}

// Copies what the rows need from the pattern. Its hidden state is not copied: Preparer hides both
// patterns, and the copies must show.
TKzLabel* TFicheMentionsLegales::CreerLabelDepuisModele(TKzLabel& AModele, int32_t ARang,
                                                        bool AAvecLien) {
  TKzLabel* label = nullptr;
  CreerComposantDans(label, AModele.GetOwner());
  label->SetParent(AModele.GetParent());
  label->SetFont(*AModele.GetFont());
  // Keeps the copied font from being replaced by the parent's.
  label->SetParentFont(false);
  label->Alignment = AModele.Alignment;
  label->SetAlign(alNone);
  label->SetAutoSize(false);
  label->SetAnchors(akLeft | akTop);
  label->SetAlignWithMargins(false);
  // CreditDe reads this back as an index into FCredits, so the row must end up at that very
  // position.
  label->Tag = ARang;
  if (AAvecLien) {
    label->OnClick = AModele.OnClick;
    label->Cursor = crHandPoint;
  } else {
    label->GetFont()->SetColor(clBlack);
    // Only the underline goes: a bold underlined name stays bold, and a licence, which has no
    // style, is unchanged.
    label->GetFont()->SetStyle(label->GetFont()->GetStyle() & ~fsUnderline);
    label->Cursor = crDefault;
  }
  return label;
}

// Sets the text before measuring it, then gives the label exactly the measured size. ATaille only
// grows, so one variable passed through several calls ends up covering all their labels: one at X
// 10 and 200 wide asks for at least 214.
void TFicheMentionsLegales::Placer(TKzLabel& ALabel, TPoint APosition, StringView ATexte,
                                   TSize& ATaille) {
  ALabel.SetCaption(ATexte);
  TRect mesure;
  ALabel.MesurerLibelle(mesure, 0, true);
  ALabel.SetBounds(APosition.X, APosition.Y, mesure.Width(), mesure.Height());
  ATaille.cx = std::max(ATaille.cx, ALabel.GetLeft() + ALabel.GetWidth() + 4);
  ATaille.cy = std::max(ATaille.cy, ALabel.GetTop() + ALabel.GetHeight() + 4);
}

void TFicheMentionsLegales::Disposer() {
  // Placer never lowers a size, so without this reset the form could not shrink on a later call.
  FTailleNecessaire = {};
  // One line: its own width measured unwrapped, the form then as wide as the longest line.
  LabelExplication->SetWordWrap(false);
  // The offsets are scaled by hand from 96 dpi: at 144 dpi, 5 becomes 8 (7.5 rounded) and 8
  // becomes 12.
  Placer(*LabelExplication,
         {MulDiv(kGaucheExplication, GetCurrentPPI(), 96),
          MulDiv(kHautExplication, GetCurrentPPI(), 96)},
         LabelExplication->GetCaption(), FTailleNecessaire);
  LabelExplication->SetWordWrap(true);
  TSize etendue{};
  // Each row is laid out from the one before. From (10, 30), a name measuring 80 by 15 puts its
  // licence at X 94 and the next name at (10, 49).
  TPoint curseur{LabelModele->GetLeft(), LabelModele->GetTop()};
  for (TypeCredit& credit : FCredits) {
    Placer(*credit.FLabel, curseur, credit.StrLabel, etendue);
    curseur.X = credit.FLabel->GetLeft() + credit.FLabel->GetWidth() + 4;
    Placer(*credit.FLabelInfo, curseur, credit.StrInfo, etendue);
    curseur = {LabelModele->GetLeft(), credit.FLabel->GetTop() + credit.FLabel->GetHeight() + 4};
  }
  // Adds the left margin again on the right, and below the rows the height of the closing band
  // plus 16. At 96 dpi a single row 15 high gives 49 + 28 + 16 = 93, and a client height of 98
  // with the 5 added below.
  etendue.cx += LabelModele->GetLeft();
  etendue.cy += PanelFermer->GetHeight() + 16;
  // The sentence above the list may be wider than every row, so the larger of the two sizes wins
  // in each direction.
  FTailleNecessaire.cx = std::max(FTailleNecessaire.cx, etendue.cx);
  FTailleNecessaire.cy = std::max(FTailleNecessaire.cy, etendue.cy);
  SetClientWidth(FTailleNecessaire.cx + 20);
  SetClientHeight(FTailleNecessaire.cy + 5);
  // Comes after the client size is set, since it reads it; the button follows because it is placed
  // from the band's new width.
  PanelFermer->SetBounds(0, GetClientHeight() - PanelFermer->GetHeight(), GetClientWidth(),
                         PanelFermer->GetHeight());
  BtnFermer->SetLeft(PanelFermer->GetWidth() - BtnFermer->GetWidth() - 10);
}

// Layout waits until the form is shown, whether the rows were chosen by Afficher or are the
// default of all groups.
void TFicheMentionsLegales::SurAffichage() {
  if (!FPrepare) Preparer(kTousGroupesCredits, u"");
  Disposer();
  FocaliserControle(BtnFermer);
}

// Equal AM and AD change nothing, so no layout is asked for. Without a window handle there is
// nothing to post to, and SurAffichage will place the labels when the form shows.
void TFicheMentionsLegales::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinForm::ChangeScale(AM, AD);
  // The texts' widths do not scale with the font: measured again once the form has its bounds.
  if (FPrepare && AM != AD && HandleAllocated())
    PostMessage(GetHandle(), WM_DISPOSER_MENTIONS_LEGALES, 0, 0);
}

void TFicheMentionsLegales::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_DISPOSER_MENTIONS_LEGALES) {
    if (FPrepare) Disposer();
    // The message is the form's own and stops here; the others go to the base class.
    return;
  }
  TKzSkinForm::WndProc(AMessage);
}

// A null sender, or one that is not a label, fails the cast and gives null. The negative test
// comes before the conversion to size_t, which would turn -1 into a huge value. The pointer
// returned leads into FCredits and holds until the next Preparer.
const TypeCredit* TFicheMentionsLegales::CreditDe(TObject* ASender) const {
  const auto* label = dynamic_cast<TKzLabel*>(ASender);
  if (!label || label->Tag < 0 || static_cast<size_t>(label->Tag) >= FCredits.size())
    return nullptr;
  return &FCredits[static_cast<size_t>(label->Tag)];
}

// Name labels open the component's site and licence labels the licence page; both handlers find
// the row in the same way and do nothing when there is none.
void TFicheMentionsLegales::LabelModeleClick(TObject* ASender) {
  if (const TypeCredit* credit = CreditDe(ASender)) OuvrirAdresse(credit->StrLabelLien);
}

void TFicheMentionsLegales::LabelInfoModeleClick(TObject* ASender) {
  if (const TypeCredit* credit = CreditDe(ASender)) OuvrirAdresse(credit->StrInfoLien);
}
