/*
 * Checks the skinned edits: a plain one, a password one and a masked one, with their frame,
 * indicative text, side zone, info tip and style hooks. The base fixture shows a form with a
 * skinned edit and a plain edit to take the focus away; the derived fixtures add their own edit to
 * that form through Creer. Looks are checked by painting into a bitmap and reading pixels or ink
 * bounds, behaviour by sending keys and window messages. Tips run on the test clock, so Attendre
 * must be called for them to expire.
 */
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/CrochetsEditions.h"
#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A shown form with a skinned edit and a plain one to move the focus to, on a clock the test moves.
class EditionSkinneeTest : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  EditionSkinneeTest() { FEdition = Creer<TKzEdit>(); }

  // The first call also creates the form and the plain edit, so AGauche places the form only then.
  // Derived fixtures rely on this: the base constructor has already made the form when they call
  // Creer. The height of 50 is deliberately more than the one line the edits keep.
  template <class T>
  T* Creer(int32_t AGauche = 100) {
    if (!FFiche) {
      Application()->CreateForm(FFiche);
      FFiche->SetBounds(AGauche, 100, 400, 200);
      FFiche->Show();
      FAutre = CreerComposant<TEdit>(FFiche);
      FAutre->SetParent(FFiche);
      FAutre->SetBounds(10, 120, 100, 24);
    }
    T* edition = CreerComposant<T>(FFiche);
    edition->SetParent(FFiche);
    edition->SetBounds(10, 10, 150, 50);
    return edition;
  }

  // The edit with its frame, as the screen shows it.
  TColor PixelFenetre(TWinControl& AEdition, int32_t AX, int32_t AY) {
    TBitmap image;
    image.SetSize(AEdition.GetWidth(), AEdition.GetHeight());
    AEdition.PaintTo(image.GetCanvas(), 0, 0);
    return image.GetCanvas()->GetPixel(AX, AY);
  }

  // Empty when there is no tip window or when it is hidden.
  std::string Info() const {
    TInfoTipWindow* fenetre = FEdition->FenetreInfo();
    return fenetre && fenetre->Showing() ? EnUtf8(fenetre->GetCaption()) : std::string();
  }

  TForm* FFiche = nullptr;
  TEdit* FAutre = nullptr;
  TKzEdit* FEdition = nullptr;
  std::string FBoutons;
  int FSorties = 0;

 public:
  // Also checks the sender: anything but FEdition leaves a question mark in the journal.
  void SurBouton(TObject* ASender) { FBoutons += ASender == FEdition ? "b" : "?"; }
  void SurBoutonHaut(TObject*) { FBoutons += "h"; }
  void SurSortie(TObject*) { ++FSorties; }
};

TEST_F(EditionSkinneeTest, UneLigneDeHautQuelleQueSoitLaHauteurDemandee) {
  EXPECT_EQ(FEdition->GetHeight(), 20);
  FEdition->SetBounds(0, 0, 80, 44);
  EXPECT_EQ(FEdition->GetHeight(), 20);
}

// An edit created on a form already at 144 dpi is 30 high even if 10 is asked for, and one created
// at 20 follows its form to 30 and back to 20, so no rounding builds up over the round trip.
TEST_F(EditionSkinneeTest, TrentePixelsA144Dpi) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(2000, 100, 400, 200);
  fiche->Show();
  ASSERT_EQ(fiche->GetCurrentPPI(), 144);
  auto* edition = CreerComposant<TKzEdit>(fiche);
  edition->SetParent(fiche);
  edition->SetBounds(10, 10, 150, 10);
  EXPECT_EQ(edition->GetHeight(), 30);
  // Moved from one screen to the other, the form scales its edits with it.
  FFiche->SetBounds(2000, 100, 400, 200);
  Application()->ProcessMessages();
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  EXPECT_EQ(FEdition->GetHeight(), 30);
  FFiche->SetBounds(100, 100, 400, 200);
  Application()->ProcessMessages();
  EXPECT_EQ(FEdition->GetHeight(), 20);
}

TEST_F(EditionSkinneeTest, LeCadreBleuNeSeVoitQuAuFocus) {
  // The frame is read without focus first, to prove that the colour found afterwards comes from
  // the focus.
  FAutre->SetFocus();
  EXPECT_NE(ColorToRGB(PixelFenetre(*FEdition, 0, 0)), kCouleurCadreSaisie);
  FEdition->SetFocus();
  EXPECT_EQ(ColorToRGB(PixelFenetre(*FEdition, 0, 0)), kCouleurCadreSaisie);
  EXPECT_EQ(ColorToRGB(PixelFenetre(*FEdition, FEdition->GetWidth() - 1, 10)), kCouleurCadreSaisie);
}

TEST_F(EditionSkinneeTest, LeTexteIndicatifGrisNeSeVoitQueVide) {
  FEdition->SetTexteIndicatif(u"Rechercher");
  TBitmap image;
  image.SetSize(FEdition->GetWidth(), FEdition->GetHeight());
  FEdition->PaintTo(image.GetCanvas(), 0, 0);
  const TRect encre = BornesEncre(image, GetCouleurFondSaisie(false));
  // Ink inside the frame: the text, from x = 4 in the client area.
  TBitmap client;
  client.SetSize(FEdition->GetClientWidth(), FEdition->GetClientHeight());
  // Given a canvas, WM_PAINT draws the client area alone. The frame is left out, so the ink starts
  // with the text and its left edge can be measured from the client's.
  FEdition->Perform(WM_PAINT, reinterpret_cast<WPARAM>(client.GetCanvas()));
  const TRect texte = BornesEncre(client, GetCouleurFondSaisie(false));
  EXPECT_FALSE(IsRectEmpty(texte));
  EXPECT_GE(texte.Left, 4);
  EXPECT_FALSE(IsRectEmpty(encre));
  Capturer(image, "edition-indicatif.png");

  FEdition->SetFocus();
  Taper(*FEdition, "a");
  TBitmap tape;
  tape.SetSize(FEdition->GetClientWidth(), FEdition->GetClientHeight());
  FEdition->Perform(WM_PAINT, reinterpret_cast<WPARAM>(tape.GetCanvas()));
  // The typed letter alone: far narrower than the indicative text.
  EXPECT_LT(BornesEncre(tape, GetCouleurFondSaisie(false)).Width(), texte.Width() / 2);
}

// The zone is taken from the client area: the client narrows when it is defined and gets its full
// width back when it is removed. Mouse messages there are therefore non-client ones.
TEST_F(EditionSkinneeTest, LaZoneHorsDuClientRepondBordEtSignaleAppuiEtRelache) {
  FEdition->OnButtonDown =
      TNotifyEvent(static_cast<EditionSkinneeTest*>(this), &EditionSkinneeTest::SurBouton);
  FEdition->OnButtonUp =
      TNotifyEvent(static_cast<EditionSkinneeTest*>(this), &EditionSkinneeTest::SurBoutonHaut);
  const int32_t clientAvant = FEdition->GetClientWidth();
  FEdition->DefinirZoneTexte(u"\uF06E", clNone);
  const TRect zone = FEdition->RectangleBouton();
  EXPECT_LT(FEdition->GetClientWidth(), clientAvant);
  EXPECT_GE(zone.Left, FEdition->RectangleClientFenetre().Right);
  EXPECT_EQ(zone.Right, FEdition->GetWidth() - 1);

  // RectangleClientFenetre gives the client's offset within the window. Negated, it is the
  // window's corner in client coordinates, and converting that gives the window's origin on
  // screen. The zone is in window coordinates and the messages want screen ones, so both are
  // added.
  const TPoint origine = FEdition->ClientToScreen(
      {-FEdition->RectangleClientFenetre().Left, -FEdition->RectangleClientFenetre().Top});
  const TPoint dansZone{origine.X + (zone.Left + zone.Right) / 2, origine.Y + 10};
  EXPECT_EQ(FEdition->Perform(WM_NCHITTEST, 0, MAKELPARAM(dansZone.X, dansZone.Y)), HTBORDER);

  // The focus starts elsewhere, so finding it on the edit at the end shows that using the zone
  // brought it there.
  FAutre->SetFocus();
  FEdition->Perform(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(dansZone.X, dansZone.Y));
  // Runs the queue before each check, so that a notification posted by the message is counted too.
  Application()->ProcessMessages();
  EXPECT_EQ(FBoutons, "b");
  FEdition->Perform(WM_NCLBUTTONUP, HTBORDER, MAKELPARAM(dansZone.X, dansZone.Y));
  Application()->ProcessMessages();
  EXPECT_EQ(FBoutons, "bh");
  EXPECT_TRUE(FEdition->Focused());

  FEdition->SupprimerZone();
  EXPECT_EQ(FEdition->GetClientWidth(), clientAvant);
}

// Enter asks OnModalResult for an answer. With mrNone nothing follows; with mrOk the edit raises
// OnExit once.
TEST_F(EditionSkinneeTest, EntreeSelonLeResultatModal) {
  TModalResult reponse = mrNone;
  struct TReponse {
    // Held by reference, so changing reponse later in the test changes the answer without setting
    // the handler again.
    TModalResult& Valeur;
    void Surresultat(TObject*, TModalResult& AResultat) { AResultat = Valeur; }
  } repondeur{reponse};
  FEdition->OnModalResult = TModalResultProc(&repondeur, &TReponse::Surresultat);
  FEdition->OnExit =
      TNotifyEvent(static_cast<EditionSkinneeTest*>(this), &EditionSkinneeTest::SurSortie);
  FEdition->SetFocus();
  EnvoyerTouche(*FEdition, Qt::Key_Return);
  EXPECT_EQ(FSorties, 0);
  reponse = mrOk;
  EnvoyerTouche(*FEdition, Qt::Key_Return);
  EXPECT_EQ(FSorties, 1);
}

// Read-only shows in the background colour and in a tip when a character is typed. Tab, Enter and
// Escape also arrive with a character but are not attempts to edit, so they must raise no tip.
TEST_F(EditionSkinneeTest, LaLectureSeuleLeDitSaufPourTabEntreeEchap) {
  FEdition->SetReadOnly(true);
  EXPECT_EQ(FEdition->GetColor(), GetCouleurFondSaisie(true));
  FEdition->SetText(u"fixe");
  FEdition->SetFocus();
  for (const int cle : {int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    // Takes the focus back each time, as the previous key may have moved it.
    FEdition->SetFocus();
    EnvoyerTouche(*FEdition, cle, {},
                  cle == Qt::Key_Tab      ? "\t"
                  : cle == Qt::Key_Return ? "\r"
                                          : "\x1b");
    EXPECT_EQ(Info(), "") << cle;
  }
  FEdition->SetFocus();
  Taper(*FEdition, "x");
  EXPECT_EQ(Info(), "Ce champ ne peut pas être modifié");
  EXPECT_EQ(EnUtf8(FEdition->GetText()), "fixe");
  // Beside the edit, on its row.
  const TPoint origine = FEdition->GetClientOrigin();
  EXPECT_GT(FEdition->FenetreInfo()->GetLeft(), origine.X + FEdition->GetWidth());
  EXPECT_EQ(FEdition->FenetreInfo()->GetTop(), origine.Y - 1);
}

TEST_F(EditionSkinneeTest, LaBulleDisparaitA5SecondesQuandLEditionBougeOuSeCache) {
  FEdition->SetReadOnly(true);
  FEdition->SetFocus();
  Taper(*FEdition, "x");
  // 49 waits of 100 ms make 4.9 seconds, with the tip still up; the next one reaches 5 and the tip
  // window is gone, not just hidden.
  for (int i = 0; i < 49; ++i) Attendre(100);
  EXPECT_TRUE(FEdition->InfoAffichee());
  Attendre(100);
  EXPECT_FALSE(FEdition->InfoAffichee());
  EXPECT_EQ(FEdition->FenetreInfo(), nullptr);

  Taper(*FEdition, "x");
  // Moving the edit would leave the tip in the wrong place, so it closes within the next 100 ms,
  // well before its 5 seconds. Hiding the edit does the same.
  FEdition->SetBounds(30, 10, 150, 20);
  Attendre(100);
  EXPECT_FALSE(FEdition->InfoAffichee());

  Taper(*FEdition, "x");
  FEdition->SetVisible(false);
  Attendre(100);
  EXPECT_FALSE(FEdition->InfoAffichee());
}

// "ab" leaves room for three characters, so "012" is taken from the ten pasted. The 5 in the tip
// is MaxLength.
TEST_F(EditionSkinneeTest, CollerAuDelaDeMaxLengthLeSignale) {
  FEdition->SetMaxLength(5);
  FEdition->SetText(u"ab");
  FEdition->SetFocus();
  FEdition->SetSelStart(2);
  Clipboard()->SetAsText(u"0123456789");
  EnvoyerTouche(*FEdition, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(EnUtf8(FEdition->GetText()), "ab012");
  EXPECT_EQ(Info(),
            "Le nombre de caractères étant limité, seuls les 5 premiers ont été pris en "
            "compte");
}

TEST_F(EditionSkinneeTest, TroisClicsSelectionnentTout) {
  FEdition->SetText(u"deux mots");
  FEdition->SetFocus();
  FEdition->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  FEdition->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  FEdition->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  FEdition->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The double click takes the first word only.
  EXPECT_LT(FEdition->GetSelLength(), 9);
  // The third press comes 100 ms after the double click, soon enough to count as a triple click,
  // and selects all 9 characters.
  Attendre(100);
  FEdition->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(FEdition->GetSelLength(), 9);
}

// Needs no form: the hooks must be registered before any control exists. Comparing whole lists
// also catches a hook registered twice or an extra one.
TEST(CrochetsEditions, EnregistresAvecLeModuleDesControles) {
  const TStyleEngine& moteur = *TStyleManager::Engine();
  for (const TClasse* classe :
       {&TKzEdit::Classe(), &TKzNumericEdit::Classe(), &TKzEditPassword::Classe()})
    EXPECT_EQ(moteur.StyleHooks(*classe), std::vector<const TClasse*>{&TKzEditStyleHook::Classe()});
  EXPECT_EQ(moteur.StyleHooks(TKzComboBox::Classe()),
            std::vector<const TClasse*>{&TKzComboBoxStyleHook::Classe()});
}

class EditionMotDePasseTest : public EditionSkinneeTest {
 protected:
  EditionMotDePasseTest() { FMotDePasse = Creer<TKzEditPassword>(); }

  // Presses and releases the eye.
  void Oeil(UINT AMessage) {
    // Sends the zone's own message directly, so no mouse position or hit test is involved;
    // AMessage says whether it is a press or a release.
    FMotDePasse->Perform(AMessage, 0, 0);
    Application()->ProcessMessages();
  }

  TKzEditPassword* FMotDePasse = nullptr;
};

// A password character of 0 means the text is shown in clear. It must come back on release, or the
// password would stay readable.
TEST_F(EditionMotDePasseTest, LOeilMontreLeTexteTantQuIlEstTenu) {
  EXPECT_EQ(FMotDePasse->GetPasswordChar(), u'*');
  FMotDePasse->SetFocus();
  Taper(*FMotDePasse, "secret");
  Oeil(WM_ZONE_APPUI);
  EXPECT_EQ(FMotDePasse->GetPasswordChar(), 0);
  Oeil(WM_ZONE_RELACHE);
  EXPECT_EQ(FMotDePasse->GetPasswordChar(), u'*');
}

// The press is ignored in two cases tried in turn: focused but empty, then filled but without
// focus. The release between them starts the second case from a released eye.
TEST_F(EditionMotDePasseTest, PasDOeilVideOuSansFocus) {
  FMotDePasse->SetFocus();
  Oeil(WM_ZONE_APPUI);
  EXPECT_EQ(FMotDePasse->GetPasswordChar(), u'*');
  Oeil(WM_ZONE_RELACHE);
  FMotDePasse->SetText(u"secret");
  FAutre->SetFocus();
  Oeil(WM_ZONE_APPUI);
  EXPECT_EQ(FMotDePasse->GetPasswordChar(), u'*');
  Oeil(WM_ZONE_RELACHE);
  // The zone is there but its eye is not drawn: only the background.
  const TRect zone = FMotDePasse->RectangleBouton();
  TBitmap image;
  image.SetSize(FMotDePasse->GetWidth(), FMotDePasse->GetHeight());
  FMotDePasse->PaintTo(image.GetCanvas(), 0, 0);
  // Every pixel is compared with the zone's corner, so a single pixel of a drawn eye would fail.
  for (int32_t x = zone.Left; x < zone.Right; ++x)
    for (int32_t y = zone.Top; y < zone.Bottom; ++y)
      ASSERT_EQ(image.GetCanvas()->GetPixel(x, y),
                image.GetCanvas()->GetPixel(zone.Left, zone.Top));
}

// Copy must not put the password on the clipboard, and cut must neither do so nor remove the text.
// The word already there serves as witness.
TEST_F(EditionMotDePasseTest, CopierEtCouperLaissentLePressePapiers) {
  Clipboard()->SetAsText(u"avant");
  FMotDePasse->SetFocus();
  Taper(*FMotDePasse, "secret");
  FMotDePasse->SelectAll();
  EnvoyerTouche(*FMotDePasse, Qt::Key_C, Qt::ControlModifier);
  EnvoyerTouche(*FMotDePasse, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "avant");
  EXPECT_EQ(EnUtf8(FMotDePasse->GetText()), "secret");
}

}  // namespace

namespace {

// Inherits FEdition as well, which lets a test compare the masked edit with the plain skinned one.
class EditionMasqueTest : public EditionSkinneeTest {
 protected:
  EditionMasqueTest() {
    FMasque = Creer<TKzEditMask>();
    FMasque->SetEditMask(u"!99:99;1;_");
  }

  TKzEditMask* FMasque = nullptr;
};

// The frame is two pixels thick here, so (1, 1) and (1, 10) have its colour as well as the corner.
// Unlike the plain skinned edit, this one keeps the editable background when read-only.
TEST_F(EditionMasqueTest, CadreDeDeuxPixelsEtFondInchangeEnLectureSeule) {
  FMasque->SetFocus();
  EXPECT_EQ(ColorToRGB(PixelFenetre(*FMasque, 0, 0)), kCouleurCadreSaisie);
  EXPECT_EQ(ColorToRGB(PixelFenetre(*FMasque, 1, 1)), kCouleurCadreSaisie);
  EXPECT_EQ(ColorToRGB(PixelFenetre(*FMasque, 1, 10)), kCouleurCadreSaisie);
  EXPECT_NE(ColorToRGB(FEdition->GetColor()), kCouleurCadreSaisie);
  FMasque->SetReadOnly(true);
  EXPECT_EQ(FMasque->GetColor(), GetCouleurFondSaisie(false));
  EXPECT_EQ(FMasque->GetHeight(), 20);
}

TEST_F(EditionMasqueTest, LeMasqueRangeLesChiffresEtLaBulleEstAVingtPixels) {
  FMasque->SetFocus();
  // Typing over the whole selection starts at the first place of the mask; the four digits then
  // fill the places around the colon, giving "12:30".
  FMasque->SelectAll();
  Taper(*FMasque, "1230");
  EXPECT_EQ(EnUtf8(FMasque->GetEditText()), "12:30");
  FMasque->SetReadOnly(true);
  Taper(*FMasque, "4");
  ASSERT_TRUE(FMasque->InfoAffichee());
  EXPECT_EQ(FMasque->FenetreInfo()->GetLeft(),
            FMasque->GetClientOrigin().X + FMasque->GetWidth() + 20);
  // Hidden, the edit keeps its tip; leaving it ends it.
  FMasque->SetVisible(false);
  Attendre(100);
  EXPECT_TRUE(FMasque->InfoAffichee());
  FMasque->SetVisible(true);
  // Takes the focus again so that moving to the other edit is a real exit, which closes the tip at
  // once, with no wait.
  FMasque->SetFocus();
  FAutre->SetFocus();
  EXPECT_FALSE(FMasque->InfoAffichee());
}

// Releasing the zone of the masked edit leaves the focus where it was, whereas on the plain
// skinned edit the release takes it.
TEST_F(EditionMasqueTest, RelacherLaZoneLaisseLeFocus) {
  FMasque->DefinirZoneTexte(u"\uF073", clNone);
  FAutre->SetFocus();
  const TRect zone = FMasque->RectangleBouton();
  const TPoint origine = FMasque->ClientToScreen(
      {-FMasque->RectangleClientFenetre().Left, -FMasque->RectangleClientFenetre().Top});
  const LPARAM point = MAKELPARAM(origine.X + (zone.Left + zone.Right) / 2, origine.Y + 10);
  FMasque->Perform(WM_NCLBUTTONDOWN, HTBORDER, point);
  FMasque->Perform(WM_NCLBUTTONUP, HTBORDER, point);
  Application()->ProcessMessages();
  EXPECT_TRUE(FAutre->Focused());
  FEdition->DefinirZoneTexte(u"\uF073", clNone);
  const TRect zoneEdition = FEdition->RectangleBouton();
  const TPoint origineEdition = FEdition->ClientToScreen(
      {-FEdition->RectangleClientFenetre().Left, -FEdition->RectangleClientFenetre().Top});
  // Only the release is sent, with no press before it, so the focus gained can come from nothing
  // else.
  FEdition->Perform(WM_NCLBUTTONUP, HTBORDER,
                    MAKELPARAM(origineEdition.X + (zoneEdition.Left + zoneEdition.Right) / 2,
                               origineEdition.Y + 10));
  EXPECT_TRUE(FEdition->Focused());
}

}  // namespace
