/*
 * Tests the object that accompanies a drag: its state code, text, glyph, cursor and the image
 * following the pointer. The first fixture plays the drag loop by hand: it sets the target, lets
 * GetDragCursor handle the change, sets action and acceptance, then has the image rebuilt. The
 * second runs a real drag between two lists with queued mouse events, and its handlers make the
 * same calls in the same order. Images are saved to the capture folder and read back for the pixel
 * and size checks.
 */
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"

namespace {

// Where the pointer is: over the source panel, over the other panel, or over no control.
enum TypeLieu : uint8_t { lOrigine, lAilleurs, lNullePart };

// A main form with the drag's source panel and another one beside it.
class ObjetGlisseTest : public TBoucleFichesEssai {
 public:
  // Public because a test's class derives from this fixture and could not form a pointer to a
  // protected member through the base's name.
  void SurChangementCible(TObject* ASender) {
    EXPECT_EQ(ASender, FObjet.get());
    ++FChangements;
  }

 protected:
  ObjetGlisseTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(0, 0, 300, 200);
    FSource = Panneau(10);
    FAutre = Panneau(150);
    // The default action, which the object takes up again when the target changes.
    FObjet = std::make_unique<TDragControlVesk>(FSource, dlaChangerPosition);
  }
  // Clears the program-wide switch even when a failed assertion ends a test early.
  ~ObjetGlisseTest() override { DefinirSansSupportDragImageList(false); }

  TPanel* Panneau(int32_t AX) {
    auto* panneau = CreerComposant<TPanel>(FFiche);
    panneau->SetParent(FFiche);
    panneau->SetBounds(AX, 10, 120, 100);
    return panneau;
  }
  // The pointer over the place, the target change handled as the drag does.
  void Survoler(TypeLieu ALieu) {
    FObjet->DragTarget = ALieu == lOrigine ? FSource : ALieu == lAilleurs ? FAutre : nullptr;
    // This call is what notices the new target: it raises the notification and resets hint, glyph,
    // action and acceptance. Assigning DragTarget alone would not do so.
    FObjet->GetDragCursor(false, 0, 0);
  }
  // The image list's image, transparent outside, saved in the capture folder; its path.
  std::filesystem::path Capturer(const std::string& ANom) {
    TDragImageList& liste = *FObjet->GetDragImages();
    TBitmap image;
    image.SetSize(liste.GetWidth(), liste.GetHeight());
    QImage& pixels = image.GetCanvas()->Surface()->Image;
    // The surface needs an alpha channel before the transparent fill, otherwise the area outside
    // the boxes could not stay transparent in the saved file. The reference makes the list draw
    // into this very image.
    pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    liste.Draw(image.GetCanvas(), 0, 0, liste.GetDragIndex());
    const std::filesystem::path chemin = DossierCaptures() / ANom;
    EXPECT_TRUE(pixels.save(QString::fromStdString(chemin.string())));
    return chemin;
  }

  int FChangements = 0;
  TForm* FFiche = nullptr;
  TPanel* FSource = nullptr;
  TPanel* FAutre = nullptr;
  std::unique_ptr<TDragControlVesk> FObjet;
};

// One row of the decision table: the action, place, acceptance and drop line given, then the
// results expected.
struct TCasEtat {
  TDragAction Action;
  TypeLieu Lieu;
  bool Accepte;
  TDragControlVesk::TDropLinePosition Ligne;
  int32_t Code;
  const char* Texte;
  // 0 when the state has no glyph.
  TypeCodeChar Glyphe;
  TColor Couleur;  // clNone: the default
  TCursor Curseur;
};

TEST_F(ObjetGlisseTest, CodeTexteGlypheEtCurseurSelonActionLieuEtAcceptation) {
  using D = TDragControlVesk;
  const TColor rouge = GetCouleurRouge(false);
  // Acceptance and place choose the code: moving gives 2 when accepted elsewhere and 3 when
  // refused at the origin. Deleting gives 1 whatever the two are. Over no control the other
  // actions tried here give 0, with no text and the ordinary drag cursor. The drop line changes
  // the text of state 6 but neither its code nor its cursor.
  const TCasEtat cas[] = {
      {dlaSuppression, lNullePart, false, D::dlpNone, 1, "Supprimer la sélection", C_icon_remove,
       rouge, 42},
      {dlaSuppression, lOrigine, true, D::dlpNone, 1, "Supprimer la sélection", C_icon_remove,
       rouge, 42},
      {dlaDeplacement, lAilleurs, true, D::dlpNone, 2, "Déplacement", C_icon_exchange, clNone, 40},
      {dlaDeplacement, lOrigine, false, D::dlpNone, 3, "Ce déplacement ne peut pas être effectué",
       C_icon_sens_interdit, rouge, 38},
      {dlaDeplacement, lNullePart, true, D::dlpNone, 0, "", 0, clNone, crDrag},
      {dlaChangerPosition, lAilleurs, true, D::dlpNone, 4, "Insérer au rang", C_icon_fleche_droite,
       clNone, 39},
      {dlaChangerPosition, lAilleurs, false, D::dlpNone, 5,
       "L'insertion à ce rang n'est pas possible", C_icon_sens_interdit, rouge, 38},
      {dlaChangerPosition, lOrigine, true, D::dlpNone, 6, "Changer de rang", C_icon_random, clNone,
       41},
      {dlaChangerPosition, lOrigine, true, D::dlpBottom, 6, "Déplacer en-dessous", C_icon_random,
       clNone, 41},
      {dlaChangerPosition, lOrigine, true, D::dlpTop, 6, "Déplacer au-dessus", C_icon_random,
       clNone, 41},
      {dlaChangerPosition, lOrigine, true, D::dlpInside, 6, "", 0, clNone, 41},
      {dlaChangerPosition, lOrigine, false, D::dlpNone, 7, "Ce rang est réservé",
       C_icon_sens_interdit, rouge, 38},
      {dlaChangerPosition, lNullePart, false, D::dlpNone, 0, "", 0, clNone, crDrag},
      {dlaInsererDedans, lAilleurs, true, D::dlpNone, 8, "Déposer dedans", C_icon_signin,
       GetCouleurVerte(false), 31},
      {dlaInsererDedans, lOrigine, false, D::dlpNone, 9, "Impossible d'ajouter ici", 0, clNone, 38},
      {dlaExtraire, lAilleurs, true, D::dlpNone, 10, "Retirer", C_icon_signout,
       GetCouleurOrange(false), 42},
      {dlaExtraire, lOrigine, false, D::dlpNone, 11, "Impossible de retirer", C_icon_sens_interdit,
       rouge, 38},
      {dlaAucun, lAilleurs, true, D::dlpNone, 0, "", 0, clNone, crDrag},
  };
  // The state cursors appear only while image lists count as unsupported. Once the switch is off,
  // the last check expects crDefault, since the image then shows the state.
  DefinirSansSupportDragImageList(true);
  for (const TCasEtat& c : cas) {
    SCOPED_TRACE(std::to_string(c.Code) + " " + c.Texte);
    // Has to come first: a change of target resets action and acceptance, so values set earlier
    // would be lost.
    Survoler(c.Lieu);
    FObjet->SetLookDragAction(c.Action);
    FObjet->SetAcceptDrag(c.Accepte);
    FObjet->OverlayLine = c.Ligne;
    EXPECT_EQ(FObjet->CodeEtat(), c.Code);
    EXPECT_EQ(EnUtf8(FObjet->TexteAutomatique()), c.Texte);
    EXPECT_EQ(FObjet->GetDragCursor(c.Accepte, 0, 0), c.Curseur);
    // Needed for the rebuild below, which does nothing without a title and would leave the glyph
    // untouched.
    FObjet->Title = u"Titre";
    FObjet->RecreateImgDrag(FObjet->DragTarget, dsDragMove);
    // Without an action text the glyph is left as it was.
    if (*c.Texte != '\0') EXPECT_EQ(FObjet->Icone().Initialized(), c.Glyphe != 0);
    if (*c.Texte != '\0' && c.Glyphe != 0) {
      EXPECT_EQ(FObjet->Icone().FCodeChar, c.Glyphe);
      EXPECT_EQ(FObjet->Icone().FontColor, c.Couleur);
    }
  }
  DefinirSansSupportDragImageList(false);
  EXPECT_EQ(FObjet->GetDragCursor(true, 0, 0), crDefault);
}

TEST_F(ObjetGlisseTest, SansTitrePasDImageEtLaCibleReste) {
  // Without a title the rebuild stops before taking over the new target, so both the image index
  // and the target keep their former values.
  FObjet->RecreateImgDrag(FAutre, dsDragMove);
  EXPECT_EQ(FObjet->GetDragImages()->GetDragIndex(), -1);
  EXPECT_EQ(FObjet->Cible(), FSource);
  FObjet->Title = u"1 ligne";
  FObjet->RecreateImgDrag(FAutre, dsDragMove);
  EXPECT_EQ(FObjet->GetDragImages()->GetDragIndex(), 0);
  EXPECT_EQ(FObjet->Cible(), FAutre);
}

TEST_F(ObjetGlisseTest, LeHintEtLeGlypheDeLaCibleRemplacentCeuxDeLEtat) {
  FObjet->Title = u"Titre";
  Survoler(lAilleurs);
  FObjet->SetAcceptDrag(true);
  FObjet->RecreateImgDrag(FAutre, dsDragMove);
  // The width with the automatic text, as a base for comparison: the longer hint must give a wider
  // image.
  const int32_t largeurAuto = FObjet->GetDragImages()->GetWidth();
  FObjet->Hint = u"Un texte de la cible bien plus long que le texte automatique";
  const TypeInfoChar propre = TypeInfoChar::CreateBasic(C_icon_cog, clBlue, efsNormal, rNormal);
  FObjet->DefinirIcone(propre);
  FObjet->RecreateImgDrag(FAutre, dsDragMove);
  EXPECT_EQ(FObjet->Icone(), propre);
  EXPECT_GT(FObjet->GetDragImages()->GetWidth(), largeurAuto);
  // A new target takes back the automatic text and glyph.
  Survoler(lOrigine);
  EXPECT_TRUE(FObjet->Hint.empty());
  EXPECT_FALSE(FObjet->GetAcceptDrag());
  // Back over the origin with acceptance reset to false, the default action falls into state 7,
  // whose glyph this is.
  EXPECT_EQ(FObjet->Icone().FCodeChar, C_icon_sens_interdit);
}

TEST_F(ObjetGlisseTest, QuitterLOrigineSauveLeTitreUneFoisEtYRevenirLeRend) {
  FObjet->Title = u"3 lignes";
  FObjet->DefaultWidth = 300;
  // In a test, this points to a class derived from the fixture; the cast gives the event an object
  // of the class that declares the handler.
  FObjet->OnNotifyTargetChange =
      TNotifyEvent(static_cast<ObjetGlisseTest*>(this), &ObjetGlisseTest::SurChangementCible);
  Survoler(lAilleurs);
  EXPECT_EQ(FObjet->GetLookDragAction(), dlaChangerPosition);
  FObjet->Title = u"Changé ailleurs";
  FObjet->DefaultWidth = 100;
  Survoler(lNullePart);
  // What was set over the other panel does not survive the change of target: title and width
  // return to the values saved on leaving the origin.
  EXPECT_EQ(EnUtf8(FObjet->Title), "3 lignes");
  EXPECT_EQ(FObjet->DefaultWidth, 300);
  Survoler(lOrigine);
  FObjet->Title = u"Changé sur l'origine";
  // Leaving the origin again saves nothing more.
  Survoler(lAilleurs);
  Survoler(lOrigine);
  EXPECT_EQ(EnUtf8(FObjet->Title), "3 lignes");
  // One notification for each Survoler so far: elsewhere, nowhere, origin, elsewhere, origin.
  EXPECT_EQ(FChangements, 5);
  // The same control again is no change.
  Survoler(lOrigine);
  EXPECT_EQ(FChangements, 5);
}

TEST_F(ObjetGlisseTest, ImageDuTitreEtDeLActionA96Et144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    // An abscissa of 1920 puts the form on the second screen, which runs at 144 dpi; the assertion
    // below makes sure of it before anything is measured.
    FFiche->SetBounds(dpi == 96 ? 0 : 1920, 0, 300, 200);
    FFiche->Show();
    ASSERT_EQ(FFiche->GetCurrentPPI(), dpi);
    Survoler(lOrigine);
    FObjet->Title = u"3 lignes";
    FObjet->SetLookDragAction(dlaChangerPosition);
    FObjet->SetAcceptDrag(true);
    // Selects the "Déplacer en-dessous" wording of state 6.
    FObjet->OverlayLine = TDragControlVesk::dlpBottom;
    FObjet->RecreateImgDrag(FSource, dsDragMove);
    const std::string nom = "glisse-deplacer-" + std::to_string(dpi) + ".png";
    const std::filesystem::path chemin = Capturer(nom);
    // The reference picture is compared at 96 dpi only; at 144 the pixel and hot spot checks have
    // to do.
    if (dpi == 96) EXPECT_EQ(ComparerImageReference(chemin, nom, 2), "");
    const QImage image(QString::fromStdString(chemin.string()));
    // Transparent outside the boxes: the top right beside the shorter title box.
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    EXPECT_EQ(image.pixel(16, 0), qRgb(0xC0, 0xC0, 0xC0));
    // The hot spot keeps the pointer 5 pixels (scaled) above and left of the image.
    EXPECT_EQ(FObjet->GetDragImages()->GetHotSpot(), (TPoint{-dpi * 5 / 96, -dpi * 5 / 96}));
  }
}

TEST_F(ObjetGlisseTest, UnTitreHtmlEstMisEnPageParLeDocument) {
  Survoler(lAilleurs);
  FObjet->SetLookDragAction(dlaInsererDedans);
  FObjet->SetAcceptDrag(true);
  // The marking tells the title's drawing to treat the string as HTML rather than show its tags.
  FObjet->Title = MarquerTexteHtml(u"<b>Dupont</b> <i>Marie</i><br>et 2 autres", 0);
  FObjet->RecreateImgDrag(FAutre, dsDragMove);
  const QImage image(QString::fromStdString(Capturer("glisse-titre-html.png").string()));
  // Two lines of text in the title box, the action box below.
  EXPECT_GT(image.height(), 40);
  EXPECT_LT(image.width(), 240);
}

// A real drag from list A to list B through the layer's loop: A starts the drag object, both
// lists cooperate with it as the lists do.
class GlisseEntreListes : public TEtapesModalesEssai {
 public:
  // The object is handed to the drag through AObjet; the fixture keeps a plain pointer and does
  // not delete it.
  void SurStartDrag(TObject*, TDragObject*& AObjet) {
    FObjet = new TDragControlVesk(FA, dlaDeplacement);
    FObjet->Title = u"1 ligne";
    AObjet = FObjet;
  }
  void SurDragOver(TObject* ASender, TObject* ASource, int32_t, int32_t, TDragState AEtat,
                   bool& AAccept) {
    // The source list knows its drag object.
    TDragControlVesk* objet = FObjet;
    // The source received here is the list, not the drag object, so the handler has to reach that
    // object through the fixture.
    ASSERT_EQ(ASource, FA);
    // Over A there is no action, so the image shows the title alone; over B the default action
    // adds its "Déplacement" box.
    objet->SetLookDragAction(objet->OnOrigin() ? dlaAucun : objet->GetDefaultAction());
    objet->OverlayLine = TDragControlVesk::dlpNone;
    objet->SetAcceptDrag(ASender == FB);
    AAccept = objet->GetAcceptDrag();
    // Comes after action, line and acceptance, from which the image is built.
    objet->RecreateImgDrag(ASender, AEtat);
    // True a single time, as the counter passes 2 only once. Image position and size are copied
    // here, during the drag, so the test need not touch the drag object once it is over.
    if (ASender == FB && AEtat == dsDragMove && ++FMouvementsSurB == 2) {
      FCapture = (DossierCaptures() / "glisse-entre-listes.png").string();
      EXPECT_TRUE(ImageGlisseVisible(FImage));
      EXPECT_TRUE(EnregistrerImageGlissePng(DepuisUtf8(FCapture)));
      FTailleListe = {objet->GetDragImages()->GetWidth(), objet->GetDragImages()->GetHeight()};
    }
  }
  void SurEndDrag(TObject*, TObject* ATarget, int32_t, int32_t) { FCible = ATarget; }

 protected:
  GlisseEntreListes() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
    FA = Liste(10);
    FB = Liste(150);
    // The press itself starts the drag, with no call to begin it.
    FA->DragMode = dmAutomatic;
    FA->GetItems()->Add(u"un");
    auto* moi = static_cast<GlisseEntreListes*>(this);
    FA->OnStartDrag = TStartDragEvent(moi, &GlisseEntreListes::SurStartDrag);
    FA->OnEndDrag = TEndDragEvent(moi, &GlisseEntreListes::SurEndDrag);
    for (TListBox* liste : {FA, FB})
      liste->OnDragOver = TDragOverEvent(moi, &GlisseEntreListes::SurDragOver);
  }
  ~GlisseEntreListes() override { Detruire(FFiche); }

  TListBox* Liste(int32_t AX) {
    auto* liste = CreerComposant<TListBox>(FFiche);
    liste->SetBounds(AX, 10, 120, 100);
    liste->SetParent(FFiche);
    return liste;
  }
  // Run one per turn of the drag's loop, in order, once the press has begun it.
  void Souris(QEvent::Type AType, TControl& AControle, QPoint APoint) {
    // Converted to screen coordinates now and captured by value, as the step runs later. The event
    // goes to A's host even when the point lies over B, because the list that was pressed keeps
    // receiving the mouse until the release.
    const TPoint ecran = AControle.ClientToScreen({APoint.x(), APoint.y()});
    Plus([this, AType, ecran] { EnvoyerSourisBoutonGauche(*FA->Hote(), AType, ecran); });
  }
  void Presser() {
    // Runs the whole drag before returning, so the steps must be queued beforehand. A step left
    // over would mean that the loop ended too soon.
    EnvoyerSourisBoutonGauche(*FA->Hote(), QEvent::MouseButtonPress, FA->ClientToScreen({20, 8}));
    EXPECT_TRUE(EtapesFinies());
  }

  TForm* FFiche = nullptr;
  TListBox* FA = nullptr;
  TListBox* FB = nullptr;
  TDragControlVesk* FObjet = nullptr;
  TObject* FCible = nullptr;
  int FMouvementsSurB = 0;
  std::string FCapture;
  TRect FImage{};
  TSize FTailleListe{};
};

TEST_F(GlisseEntreListes, LImageSuitLePointeurEtChangeAvecLaCible) {
  // Moves over A get the drag going, those over B change the target, and the release on B drops
  // there.
  Souris(QEvent::MouseMove, *FA, {30, 10});
  Souris(QEvent::MouseMove, *FA, {40, 12});
  for (const int y : {30, 35, 40}) Souris(QEvent::MouseMove, *FB, {25, y});
  Souris(QEvent::MouseButtonRelease, *FB, {25, 40});
  Presser();
  EXPECT_EQ(FCible, FB);
  // Shown below and right of the pointer by the 5-pixel margin, as the list's image is set now.
  const TPoint pointeur = FB->ClientToScreen({25, 40});
  EXPECT_EQ(FImage, Bounds(pointeur.X + 5, pointeur.Y + 5, FTailleListe.cx, FTailleListe.cy));
  const QImage image(QString::fromStdString(FCapture));
  ASSERT_FALSE(image.isNull());
  // The window shows B's image ("Déplacement"), not the one built over A (a title alone).
  EXPECT_EQ(image.size(), QSize(FTailleListe.cx, FTailleListe.cy));
  EXPECT_GT(image.height(), 30);
}

TEST(ListeImagesDragVide, UnPixelBlancTenuEnZeroMoinsUn) {
  const std::unique_ptr<TDragImageList> liste = CreerListeImagesDragVide();
  // The list described as empty still holds one image of a single pixel.
  EXPECT_EQ(liste->GetCount(), 1);
  EXPECT_EQ(liste->GetWidth(), 1);
  EXPECT_EQ(liste->GetHotSpot(), (TPoint{0, -1}));
}

}  // namespace
