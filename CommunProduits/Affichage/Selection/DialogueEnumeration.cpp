/*
 * Shows a fixed list of labels, with optional hints, images and glyphs, in a modal selection
 * dialog and returns the lines chosen. TSaisieStd builds the content from the caller's spans, has
 * it measure the width it needs, sizes the frame's single column from that, then runs the form.
 * While the dialog is open the frame asks the content for texts, pictures, hints and the title box
 * state by line number. The content and the form both belong to the call and are released when it
 * ends.
 */
#include "CommunProduits/Affichage/Selection/DialogueEnumeration.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// Hints, images and glyphs may be shorter than the labels, so a line outside the vector gives null
// instead of an invalid access. The pointer aims into the vector and holds only while that vector
// is unchanged.
template <class T>
const T* ElementEnumeration(const std::vector<T>& AValeurs, int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(AValeurs.size())) return nullptr;
  return &AValeurs[static_cast<size_t>(ALigne)];
}

}  // namespace

TContenuSelecEnum::TContenuSelecEnum(std::span<const String> ALibelles,
                                     std::span<const String> AHints,
                                     std::span<TGraphic* const> AImages,
                                     std::span<const TypeInfoChar> AGlyphes,
                                     StringView ATitreColonne)
    : TContenuSelecSimple(false),
      FLibelles(ALibelles.begin(), ALibelles.end()),
      FHintsLignes(AHints.begin(), AHints.end()),
      FImages(AImages.begin(), AImages.end()),
      FPlimFonts(AGlyphes.begin(), AGlyphes.end()),
      FTitreColonne(ATitreColonne) {
  for (int32_t ligne = 0; ligne < GetNombre() && !FImagesADroite; ++ligne) {
    TGraphic* const* image = ElementEnumeration(FImages, ligne);
    const TypeInfoChar* glyphe = ElementEnumeration(FPlimFonts, ligne);
    FImagesADroite = (!image || !*image) && (!glyphe || glyphe->FCodeChar == 0);
  }
}

String TContenuSelecEnum::GetTexteCellule(TListeSelec*, int32_t, int32_t ALigne) {
  const String* libelle = ElementEnumeration(FLibelles, ALigne);
  return libelle ? *libelle : String();
}

TGraphic* TContenuSelecEnum::GetImageCellule(TListeSelec*, int32_t, int32_t ALigne,
                                             TypeOptionsAffichageImageCellule& AOptions) {
  TGraphic* const* image = ElementEnumeration(FImages, ALigne);
  if (!image || !*image) return nullptr;
  AOptions.HAlign = FImagesADroite ? taRightJustify : taLeftJustify;
  return *image;
}

TypeInfoChar TContenuSelecEnum::GetCaractereCellule(TListeSelec*, int32_t, int32_t ALigne,
                                                    TypeOptionsAffichageImageCellule& AOptions) {
  const TypeInfoChar* glyphe = ElementEnumeration(FPlimFonts, ALigne);
  if (!glyphe) return {};
  AOptions.HAlign = FImagesADroite ? taRightJustify : taLeftJustify;
  return *glyphe;
}

String TContenuSelecEnum::GetHintCellule(TListeSelec*, int32_t, int32_t ALigne, bool& AForcer) {
  const String* hint = ElementEnumeration(FHintsLignes, ALigne);
  if (!hint) return {};
  // Forced as soon as the line has an entry, even an empty one; without an entry AForcer keeps the
  // caller's value.
  AForcer = true;
  return *hint;
}

// Unlike the inherited version, consults neither the frame's options nor the initial checks: a
// checked title gives no line, an unchecked or mixed one gives them all.
bool TContenuSelecEnum::GetLignesCocheTitre(TListeSelec*, TypeEtatCoche AEtatTitre,
                                            TypeLignesSelec& ALignes) {
  if (AEtatTitre == cEtatCoche) {
    ALignes.clear();
  } else if (AEtatTitre == cEtatDecoche || AEtatTitre == cEtatMixte) {
    ALignes.clear();
    for (int32_t ligne = 0; ligne < GetNombre(); ++ligne) ALignes.push_back(ligne);
  }
  return true;
}

TypeEtatCoche TContenuSelecEnum::GetEtatCocheTitre(TListeSelec* AListe) {
  const std::vector<int32_t> cochees = AListe->GetLignesCochees();
  if (cochees.empty()) return cEtatDecoche;
  if (static_cast<int32_t>(cochees.size()) == GetNombre()) return cEtatCoche;
  for (int32_t ligne = 0; ligne < GetNombre(); ++ligne) {
    if (!std::binary_search(cochees.begin(), cochees.end(), ligne) && !EstCocheBloquee(ligne))
      return cEtatMixte;
  }
  return cEtatCoche;
}

int32_t TContenuSelecEnum::CalculerLargeurIdeale(TListeSelec* AListe) {
  TVeskListe& grille = *AListe->GetGrille();
  TCanvas& canvas = *grille.GetCanvasDessin();
  // The canvas must carry the grid's font before any TextWidth call, or the widths would be those
  // of another font.
  canvas.GetFont()->Assign(*grille.GetFont());
  grille.SetPoliceStandard();
  int32_t largeur = 0;
  for (int32_t ligne = 0; ligne < GetNombre(); ++ligne) {
    TGraphic* const* image = ElementEnumeration(FImages, ligne);
    const int32_t avecImage =
        image && *image ? (*image)->GetWidth() + ValeurSelonDPICourant(10) : 0;
    // Each piece of a multi-line label is measured alone, so the widest piece counts rather than
    // their sum. The image width is added to every piece: a 120-pixel text beside a 16-pixel image
    // gives 146 when the scaled gap is 10.
    for (const String& texte : DecouperChaine(FLibelles[static_cast<size_t>(ligne)], u"\r\n", -1,
                                              false))
      largeur = std::max(largeur, canvas.TextWidth(texte) + avecImage);
  }
  return largeur + ValeurSelonDPICourant(10) + AListe->GetLargeurMarges();
}

std::vector<int32_t> TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
    StringView ATitre, std::span<const String> ALabels, std::span<const String> AHints,
    std::span<TGraphic* const> AGraphics, std::span<const TypeInfoChar> APlimFonts,
    const std::vector<int32_t>& ASelection, const TRect& ARectProtege,
    TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe, StringView ATitreCol,
    TControl* AControleParallele, int32_t& AModalResult) {
  auto* contenu = Creer<TContenuSelecEnum>(ALabels, AHints, AGraphics, APlimFonts, ATitreCol);
  TKzSelec* fiche = nullptr;
  // Both are the dialog's, on every path: the form first, since its frame still shows the content.
  struct TLiberation {
    // The form is held by reference because its pointer is still null when this guard is created;
    // a copy would never see the form assigned below.
    TContenuSelecEnum* Contenu;
    TKzSelec*& Fiche;
    ~TLiberation() {
      Detruire(Fiche);
      Contenu->Liberer();
    }
  } liberation{contenu, fiche};
  fiche = TKzSelec::CreerAvecRect(ATitre, ARectProtege);
  TListeSelec& cadre = *fiche->GetListeSelection();
  if (!ATitreCol.empty()) cadre.SetNombreLignesFixes(1);
  const int32_t largeur = contenu->CalculerLargeurIdeale(&cadre);
  // The width was measured in the grid's pixels and is brought back to 96 DPI here: 300 pixels at
  // 144 DPI become 200.
  cadre.DefinirColonnes({0}, {MulDiv(largeur, 96, cadre.GetGrille()->GetDPI())});
  // The frame takes the column's width as read back from the grid, without its sign.
  cadre.SetWidth(std::abs(cadre.GetLargeurColonne(0)));
  fiche->AjouterControleParallele(AControleParallele, alTop, true);
  // The content is the dialog's: the form must not free it as well.
  AOptionsFiche.Exclure(cSelecDetruireContenu);
  // Multiple selection is imposed whatever the caller asked for; both option sets are copies, so
  // the caller's own are unchanged.
  AOptionsListe.Inclure(cSelecAvecMultiSelection);
  return fiche->ExecuterEnumeration(contenu, contenu->GetNombre(), ASelection, AModalResult,
                                    AOptionsFiche, AOptionsListe);
}
