/*
 * Edits one telephone row per kind, with state on two levels: the editor holds the stored
 * telephones and the SMS consent, and each row holds its own copy. A change through the editor's
 * setters only marks a layout as wanted; the next painting copies the stored values into the rows,
 * places them and fits the editor around them. Typing goes the other way, from control to row to
 * editor, without a new layout, and then reaches the outside events. The kind's ordinal indexes
 * the glyphs, the stored telephones and the rows alike, so their orders must agree.
 */
#include "CommunProduits/Affichage/Widgets/EditionTelephones.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"

namespace {

// The icon font's glyph of each kind, in the enumeration's order.
constexpr char16_t kGlyphesGenresTelephone[kNombreGenresTelephone] = {u'\xF015', u'\xF10B',
                                                                      u'\xF0B1', u'\xE936'};
// Unscaled; it passes through ValeurSelonDPI wherever it is used.
constexpr int32_t kHauteurLigneTelephone = 20;

// AIndice is the kind's ordinal, 0 to 3; the cast checks nothing, so callers loop below
// kNombreGenresTelephone.
TypeGenreTelephone GenreTelephone(int32_t AIndice) {
  return static_cast<TypeGenreTelephone>(AIndice);
}

}  // namespace

// --- A row

TPanelTelephoneEdition::TPanelTelephoneEdition(TCleComposant ACle, TComponent* AOwner,
                                               TypeGenreTelephone AGenre)
    : TKzCustomSkinPanel(ACle, AOwner), FGenre(AGenre) {}

void TPanelTelephoneEdition::AfterConstruction() {
  TKzCustomSkinPanel::AfterConstruction();
  GestionActivation = true;
  BevelOuter = bvNone;
  GetFont()->SetStyle(fsBold);
  const int32_t dpi = PPIControle(this);
  SetHeight(ValeurSelonDPI(kHauteurLigneTelephone, dpi));

  CreerComposantDans(FEditionIndicatif, this);
  FEditionIndicatif->SetAlignWithMargins(true);
  // The left margin is the glyph's place, a square of the row's height plus 3 pixels: 23 for a
  // scaled height of 20. Paint reads it back as the width to draw in.
  FEditionIndicatif->SetMargins({ValeurSelonDPI(kHauteurLigneTelephone, dpi) + 3, 0, 0, 0});
  FEditionIndicatif->SetTabStop(true);
  FEditionIndicatif->SetTabOrder(1);
  FEditionIndicatif->OnChange = TNotifyEvent(this, &TPanelTelephoneEdition::ChangementIndicatif);
  FEditionIndicatif->SetParentShowHint(true);

  CreerComposantDans(FEditionNumero, this);
  FEditionNumero->SetAlignWithMargins(true);
  FEditionNumero->SetMargins({3, 0, 0, 0});
  // Set while OnChange is still unassigned, so the mask cannot run ChangementNumero before the SMS
  // box exists.
  FEditionNumero->DefinirMasque(MasqueNumeroTelephone());
  FEditionNumero->SetTabStop(true);
  FEditionNumero->SetTabOrder(2);
  FEditionNumero->OnChange = TNotifyEvent(this, &TPanelTelephoneEdition::ChangementNumero);
  FEditionNumero->SetParentShowHint(true);

  CreerComposantDans(FCaseSMS, this);
  FCaseSMS->SetAlignWithMargins(true);
  FCaseSMS->SetMargins({3, 0, 0, 0});
  FCaseSMS->SetTabStop(true);
  FCaseSMS->SetTabOrder(3);
  FCaseSMS->SetAutoSize(true);
  FCaseSMS->SetWordWrap(false);
  FCaseSMS->SetCaption(u"SMS");
  FCaseSMS->OnClick = TNotifyEvent(this, &TPanelTelephoneEdition::ChangementSMS);
  FCaseSMS->SetParentShowHint(true);

  for (TControl* controle : std::initializer_list<TControl*>{FEditionIndicatif, FEditionNumero,
                                                             FCaseSMS}) {
    controle->SetParent(this);
    controle->SetAlign(alLeft);
  }
  EmpilerEditions();
  MajAffichage();
}

void TPanelTelephoneEdition::SetGestionSMS(bool AValeur) {
  FGestionSMS = AValeur;
  MajAffichage();
}

// The consent is kept even when the box is hidden or disabled; MajAffichage decides what is shown
// of it.
void TPanelTelephoneEdition::SetAccepteSMS(bool AValeur) {
  FAccepteSMS = AValeur;
  MajAffichage();
}

void TPanelTelephoneEdition::AjusterLargeurs(int32_t ADpi) {
  SetHeight(ValeurSelonDPI(kHauteurLigneTelephone, ADpi));
  // Measuring text needs the window's canvas; without a handle only the height follows the dpi,
  // and the widths wait for a later call.
  if (!HandleAllocated()) return;
  TCanvas& canvas = *GetCanvas();
  canvas.SetFont(*GetFont());
  FEditionIndicatif->SetWidth(canvas.TextWidth(u"______") + ValeurSelonDPI(4, ADpi));
  // Room for six pairs of digits, each with its blank, hence 12 digits. If a pair measures 15
  // pixels and the scaled padding is 4, the edit is 94 wide.
  FEditionNumero->SetWidth(6 * canvas.TextWidth(u"–– ") + ValeurSelonDPI(4, ADpi));
  EmpilerEditions();
}

void TPanelTelephoneEdition::EmpilerEditions() {
  TControl* const pile[] = {FEditionIndicatif, FEditionNumero, FCaseSMS};
  EmpilerControlesAlignes(pile);
}

// Measures afresh, then reads positions from the row's left edge, so the glyph's place and the
// dialling code are already counted. A number edit at 80, 94 wide, gives 174; a visible box of 45
// with its margin of 3 makes it 222.
int32_t TPanelTelephoneEdition::LargeurUtile() {
  AjusterLargeurs(PPIControle(this));
  int32_t largeur = FEditionNumero->GetLeft() + FEditionNumero->GetWidth();
  if (FCaseSMS->GetVisible()) largeur += FCaseSMS->GetMargins().Left + FCaseSMS->GetWidth();
  return largeur;
}

void TPanelTelephoneEdition::MajAffichage() {
  // The setters may run before AfterConstruction has created the controls; the values are then
  // kept, and its last step shows them.
  if (!FEditionNumero) return;
  // Written only when different: after typing, FNumero already equals the edit's text, so the text
  // being typed is left alone.
  if (FEditionNumero->GetText() != FNumero) FEditionNumero->SetText(FNumero);
  if (FEditionIndicatif->GetText() != FIndicatif) FEditionIndicatif->SetText(FIndicatif);
  const bool visible = FGestionSMS && FGenre == TypeGenreTelephone::TGTMobile;
  FCaseSMS->SetVisible(visible);
  if (visible) {
    FCaseSMS->SetEnabled(!FNumero.empty());
    // Consent without a number is shown unchecked, but FAccepteSMS is untouched: with consent
    // given, emptying the number unchecks the box and typing a digit checks it again. Ticking
    // without the event matters, as ChangementSMS would otherwise overwrite the consent.
    CocherSansEvenement(*FCaseSMS, FCaseSMS->GetEnabled() && FAccepteSMS);
    FCaseSMS->SetAutoSize(true);
  } else {
    // Automatic sizing goes off first, so that the width of 0 holds; the visible branch turns it
    // back on.
    FCaseSMS->SetAutoSize(false);
    FCaseSMS->SetWidth(0);
    CocherSansEvenement(*FCaseSMS, false);
  }
}

void TPanelTelephoneEdition::Paint() {
  TKzCustomSkinPanel::Paint();
  const int32_t marge = ValeurSelonDPI(2, PPIControle(this));
  const TRect zone{0, marge, FEditionIndicatif->GetMargins().Left, GetHeight() - marge};
  TCanvas& canvas = *GetCanvas();
  DessinerTextePicto(canvas, zone, String(1, kGlyphesGenresTelephone[static_cast<int32_t>(FGenre)]),
                     taCenter, taVerticalCenter, clNone, clNone);
}

void TPanelTelephoneEdition::ChangeScale(int32_t AM, int32_t AD) {
  TKzCustomSkinPanel::ChangeScale(AM, AD);
  // The form still tells its former dpi while it scales its controls.
  AjusterLargeurs(MulDiv(PPIControle(this), AM, AD));
}

void TPanelTelephoneEdition::ChangementNumero(TObject*) {
  FNumero = FEditionNumero->GetText();
  // The SMS box is enabled or disabled as the number becomes filled or empty, before the listener
  // is told. The dialling code has no such effect, so its handler skips this step.
  MajAffichage();
  if (OnNumeroChange) OnNumeroChange(this);
}

void TPanelTelephoneEdition::ChangementIndicatif(TObject*) {
  FIndicatif = FEditionIndicatif->GetText();
  if (OnIndicatifChange) OnIndicatifChange(this);
}

void TPanelTelephoneEdition::ChangementSMS(TObject*) {
  FAccepteSMS = FCaseSMS->GetChecked();
  if (OnSMSChange) OnSMSChange(this);
}

// --- The editor

TKzTelephonesEdit::TKzTelephonesEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomSkinPanel(ACle, AOwner) {}

void TKzTelephonesEdit::AfterConstruction() {
  TKzCustomSkinPanel::AfterConstruction();
  GestionActivation = true;
  BevelOuter = bvNone;
  Vider();

  CreerComposantDans(FTitre, this);
  FTitre->SetCaption(u"Téléphones");
  FTitre->SetAlign(alTop);
  FTitre->SetAutoSize(true);
  FTitre->SetParent(this);

  for (int32_t i = 0; i < kNombreGenresTelephone; ++i) {
    const TypeGenreTelephone genre = GenreTelephone(i);
    auto* ligne = CreerComposant<TPanelTelephoneEdition>(this, genre);
    ligne->SetNumero(FTelephones[i].GetNumero());
    ligne->SetIndicatif(FTelephones[i].GetIndicatif());
    ligne->OnNumeroChange = TNotifyEvent(this, &TKzTelephonesEdit::LigneNumeroChange);
    ligne->OnIndicatifChange = TNotifyEvent(this, &TKzTelephonesEdit::LigneIndicatifChange);
    const bool mobile = genre == TypeGenreTelephone::TGTMobile;
    // This call also shows the number and the dialling code set just above, whose setters refresh
    // nothing.
    ligne->SetGestionSMS(mobile && FGestionSMS);
    if (mobile) {
      ligne->SetAccepteSMS(FAccepteSMS);
      ligne->OnSMSChange = TNotifyEvent(this, &TKzTelephonesEdit::LigneSMSChange);
    }
    ligne->SetAlign(alTop);
    ligne->SetAlignWithMargins(true);
    ligne->SetMargins({0, 0, 0, 1});
    ligne->SetParent(this);
    FLignes[i] = ligne;
  }
  // The title is aligned to the top like the rows; moving it to 0 once they are there keeps it
  // above them.
  FTitre->SetTop(0);
}

// The checked access throws std::out_of_range for a kind outside the four.
String TKzTelephonesEdit::GetNumero(TypeGenreTelephone AGenre) const {
  return FTelephones.at(static_cast<size_t>(AGenre)).GetNumero();
}

String TKzTelephonesEdit::GetIndicatif(TypeGenreTelephone AGenre) const {
  return FTelephones.at(static_cast<size_t>(AGenre)).GetIndicatif();
}

void TKzTelephonesEdit::SetNumero(TypeGenreTelephone AGenre, StringView AValeur) {
  TypeTelephone& telephone = FTelephones.at(static_cast<size_t>(AGenre));
  const String avant = telephone.GetNumero();
  telephone.SetNumero(AValeur);
  // Compared after storing, because the telephone normalises what it receives: setting "06 12 34
  // 56 78" over "0612345678" leaves the same digits and asks for no layout.
  if (telephone.GetNumero() != avant) DemanderDisposition();
}

void TKzTelephonesEdit::SetIndicatif(TypeGenreTelephone AGenre, StringView AValeur) {
  TypeTelephone& telephone = FTelephones.at(static_cast<size_t>(AGenre));
  const String avant = telephone.GetIndicatif();
  telephone.SetIndicatif(AValeur);
  if (telephone.GetIndicatif() != avant) DemanderDisposition();
}

void TKzTelephonesEdit::SetGenreTelephones(TypeGenresTelephones AValeur) {
  if (AValeur == FGenreTelephones) return;
  FGenreTelephones = AValeur;
  DemanderDisposition();
}

void TKzTelephonesEdit::SetGestionSMS(bool AValeur) {
  if (AValeur == FGestionSMS) return;
  FGestionSMS = AValeur;
  DemanderDisposition();
}

void TKzTelephonesEdit::SetAccepteSMS(bool AValeur) {
  if (AValeur == FAccepteSMS) return;
  FAccepteSMS = AValeur;
  DemanderDisposition();
}

// Empties numbers and dialling codes only; the SMS consent and the kinds shown stay as they are.
void TKzTelephonesEdit::Vider() {
  FTelephones = {};
  DemanderDisposition();
}

void TKzTelephonesEdit::SetName(StringView AName) {
  TKzCustomSkinPanel::SetName(AName);
  if (GetComponentState() & csDesigning) SetCaption(u"");
}

// Several changes in a row cost one layout. Without a handle, or while hidden, the flag alone is
// raised and the first painting after that honours it.
void TKzTelephonesEdit::DemanderDisposition() {
  FDispositionDemandee = true;
  if (HandleAllocated() && GetVisible()) Invalidate();
}

void TKzTelephonesEdit::DisposerLignes() {
  // Filling and moving the rows can lead back here; the nested call gives up and the outer one
  // finishes the work.
  if (FOccupe) return;
  FOccupe = true;
  const bool conception = GetComponentState() & csDesigning;
  int32_t y = FTitre->GetHeight();
  for (int32_t i = 0; i < kNombreGenresTelephone; ++i) {
    TPanelTelephoneEdition& ligne = *FLignes[i];
    // Hidden rows are filled too, so they are up to date when their kind is shown. The SMS setters
    // below push these texts into the edits and must therefore come after them.
    ligne.SetNumero(FTelephones[i].GetNumero());
    ligne.SetIndicatif(FTelephones[i].GetIndicatif());
    const bool visible = FGenreTelephones.Contient(GenreTelephone(i));
    ligne.SetVisible(visible);
    // Given to every row alike; the row itself offers the box only when its kind is mobile.
    ligne.SetGestionSMS(FGestionSMS);
    ligne.SetAccepteSMS(FAccepteSMS);
    if (visible) {
      // Rising tops keep the visible rows in the order of the kinds: under a title of 15, rows of
      // 20 go to 15, 35 and 55, and a hidden row takes no place.
      ligne.SetTop(y);
      // At design time a hidden row is flattened to 0, so a row shown again needs its height back.
      if (conception) ligne.SetHeight(ValeurSelonDPI(kHauteurLigneTelephone, PPIControle(this)));
      y += ligne.GetHeight();
    } else if (conception) {
      ligne.SetHeight(0);
    }
  }
  FOccupe = false;
}

void TKzTelephonesEdit::Paint() {
  TKzCustomSkinPanel::Paint();
  if (!FDispositionDemandee) return;
  // Lowered before the work, so that a layout asked for meanwhile is kept for the next painting
  // instead of being lost.
  FDispositionDemandee = false;
  DisposerLignes();
  int32_t hauteur = FTitre->GetHeight();
  int32_t largeur = 0;
  for (TPanelTelephoneEdition* ligne : FLignes) {
    if (!ligne->GetVisible()) continue;
    // The margins count here: a title of 15 and three rows of 20 with a bottom margin of 1 give
    // 78.
    hauteur += ligne->GetHeight() + ligne->GetMargins().Top + ligne->GetMargins().Bottom;
    largeur = std::max(largeur, ligne->LargeurUtile());
  }
  // With no row shown, the title alone gives the width.
  if (largeur == 0) largeur = FTitre->GetWidth();
  // Only the dimensions the alignment leaves free are set; the parent dictates the others, and
  // both of them for alClient.
  switch (GetAlign()) {
    case alNone:
      SetBounds(GetLeft(), GetTop(), largeur, hauteur);
      break;
    case alTop:
    case alBottom:
      SetHeight(hauteur);
      break;
    case alLeft:
    case alRight:
      SetWidth(largeur);
      break;
    default:
      break;
  }
}

void TKzTelephonesEdit::ChangeScale(int32_t AM, int32_t AD) {
  TKzCustomSkinPanel::ChangeScale(AM, AD);
  DisposerLignes();
  // The rows' widths changed with the scale: the editor fits them again at its next painting.
  DemanderDisposition();
}

// Writes straight into the stored telephone, since SetNumero would ask for a layout the row does
// not need. The event carries the row's text, which may differ from the digits GetNumero returns
// afterwards.
void TKzTelephonesEdit::LigneNumeroChange(TObject* ASender) {
  auto& ligne = static_cast<TPanelTelephoneEdition&>(*ASender);
  FTelephones.at(static_cast<size_t>(ligne.GetGenre())).SetNumero(ligne.GetNumero());
  if (NumeroDuGenreChanged) NumeroDuGenreChanged(ligne.GetGenre(), ligne.GetNumero());
}

void TKzTelephonesEdit::LigneIndicatifChange(TObject* ASender) {
  auto& ligne = static_cast<TPanelTelephoneEdition&>(*ASender);
  FTelephones.at(static_cast<size_t>(ligne.GetGenre())).SetIndicatif(ligne.GetIndicatif());
  if (IndicatifDuGenreChanged) IndicatifDuGenreChanged(ligne.GetGenre(), ligne.GetIndicatif());
}

// Reached by the user's click and not by SetAccepteSMS, as the rows tick their box without event.
void TKzTelephonesEdit::LigneSMSChange(TObject* ASender) {
  FAccepteSMS = static_cast<TPanelTelephoneEdition*>(ASender)->GetAccepteSMS();
  if (AccepteSMSChanged) AccepteSMSChanged(FAccepteSMS);
}
