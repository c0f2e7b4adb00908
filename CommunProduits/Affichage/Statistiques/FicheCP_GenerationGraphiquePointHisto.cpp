/*
 * Charts the cells of one column alone, as dots or as bars per distinct text, or of two columns
 * paired by position. The combo boxes or Actualiser choose the columns, MettreEnEvidence passes
 * them to the source, and ConstruireGraphique collects the cells and hands them to one of three
 * builders. FTypeOrdonnee, settled during that build, later decides how FormaterOrdonnee writes
 * axis and target texts. When the control recreates its drawing buffer, KzGraphiqueRecreateBuffer
 * draws discs over overlapping dots and refills FMarques. InitialiserFiche must have created the
 * controls before DoCreate fills them.
 */
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationGraphiquePointHisto.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Affichage/Listes/ColonneBase.h"
#include "CommunProduits/Affichage/Listes/StatsListe.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr char16_t kSansDonnees[] =
    u"Sélectionner une colonne en ordonnée contenant des valeurs numériques";
constexpr TColor kAliceBlue = 0xFFF8F0;

// A date without value is a blank, not a point at day 0.
bool EstCelluleNumerique(const TypeInfosCell& ACellule) {
  // NaN compares false with 0, so a date cell holding NaN counts as blank too.
  if (ACellule.FDrawCell == dwDate) return ACellule.GetStatDouble() > 0;
  return ACellule.FDrawCell != dwDate && EstGenreStatistique(ACellule.FDrawCell);
}

// NaN has no place in the strict order that std::stable_sort needs, so it sorts as 0. The cell
// itself keeps its value.
double ValeurTriee(const TypeInfosCell& ACellule) {
  const double valeur = ACellule.GetStatDouble();
  return std::isnan(valeur) ? 0 : valeur;
}

// The numbers' order of the charts, within the same tolerance.
bool AvantValeur(const TypeInfosCell& A, const TypeInfosCell& B) {
  const double a = ValeurTriee(A);
  const double b = ValeurTriee(B);
  // The tolerance is relative to the smaller magnitude and never drops below 1E-12. Around 1000000
  // it is about 0.000001, so 1000000 and 1000000.0000005 count as equal and neither comes before
  // the other.
  const double tolerance = std::max(std::min(std::abs(a), std::abs(b)) * 1E-12, 1E-12);
  return std::abs(a - b) > tolerance && a < b;
}

// Keys in the order first met, so that bars and series keep a stable order.
template <class TValeur>
class TDictionnaireOrdonne {
 public:
  TValeur& operator[](const String& ACle) {
    // The map holds a position in FEntrees, and a new key takes the next free one. The keys "B",
    // "A", "B" give positions 0, 1 and 0 again, and iteration yields B then A.
    const auto [position, nouvelle] = FIndex.try_emplace(ACle, FEntrees.size());
    // TValeur{} starts a number at 0, which lets callers write ++ or += on a key not met before.
    // Adding an entry can move the vector's storage, so a reference returned earlier must not be
    // kept across a call with a new key.
    if (nouvelle) FEntrees.emplace_back(ACle, TValeur{});
    return FEntrees[position->second].second;
  }
  bool empty() const { return FEntrees.empty(); }
  auto begin() const { return FEntrees.begin(); }
  auto end() const { return FEntrees.end(); }

 private:
  // Positions rather than pointers, because the entries move when FEntrees grows.
  std::unordered_map<String, size_t> FIndex;
  std::vector<std::pair<String, TValeur>> FEntrees;
};

}  // namespace

// The source may be null: the direct calls made on it in this class are each guarded by a test.
TFormGenerationGraphiquePointHisto::TFormGenerationGraphiquePointHisto(
    TCleComposant ACle, TComponent* AOwner, IPtr<IDataSourceListe> ASource)
    : TImplemente(ACle, AOwner, CreateNew, u"Graphique", 1), FSource(std::move(ASource)) {}

// Creates the controls and wires their events; no column is known yet. The combo boxes and the
// label get no parent here, since DoCreate hands them to PanelTitre.
void TFormGenerationGraphiquePointHisto::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  using F = TFormGenerationGraphiquePointHisto;
  SetResizeable(true);
  SetSansBordure(true);
  SetShowHint(true);
  SetBounds(0, 0, 780, 485);
  SetPadding({3, 0, 3, 0});

  PanelTitre = CreerComposant<TKzPanelTitre>(this);
  PanelTitre->SetName(u"PanelTitre");
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetCaption(u"Colonne des ordonnées");
  const auto combo = [this](StringView ANom) {
    auto* boite = CreerComposant<TKzComboBox>(this);
    boite->SetName(ANom);
    boite->SetStyle(csDropDownList);
    boite->SetWidth(140);
    return boite;
  };
  CBColonneOrd = combo(u"CBColonneOrd");
  CBColonneOrd->OnChange = TNotifyEvent(this, &F::CBColonneOrdChange);
  LblCaptionColAbs = CreerComposant<TKzLabel>(this);
  LblCaptionColAbs->SetName(u"LblCaptionColAbs");
  LblCaptionColAbs->SetCaption(u"Colonne des abscisses");
  CBColonneAbs = combo(u"CBColonneAbs");
  CBColonneAbs->OnChange = TNotifyEvent(this, &F::CBColonneAbsChange);

  KzGraphique = CreerComposant<TKzGraphique>(this);
  KzGraphique->SetName(u"KzGraphique");
  KzGraphique->SetParent(this);
  KzGraphique->SetAlign(alClient);
  KzGraphique->OnRecreateBuffer = TNotifyEvent(this, &F::KzGraphiqueRecreateBuffer);
  // The kind is read from FTypeOrdonnee at each call, so the same handler serves every chart
  // without being wired again.
  KzGraphique->OnOrdTxtEvt = [this](TKzDrawGraphique*, double AOrd, String& ACaption) {
    ACaption = FormaterOrdonnee(AOrd);
  };
  KzGraphique->OnTargetTextEvent = [this](TKzGraphique* AGraph, int32_t, int32_t, double AAbs,
                                          double AOrd, String& ATargetStr) {
    const std::vector<TKzDrawGraphique::TAbscisse>& abscisses = AGraph->GetAbscisses();
    // The integer part of the abscissa is the index of the column: 2.7 names column 2. Anything
    // above -1 and below 0 truncates to zero and so names column 0.
    const double colonne = std::trunc(AAbs);
    String texte;
    // The range is tested on the double, before the conversion, because converting a negative, too
    // large or NaN value to size_t is undefined. Outside the columns the text stays empty and only
    // the ordinate is written after the dash.
    if (colonne >= 0 && colonne < static_cast<double>(abscisses.size()))
      texte = abscisses[static_cast<size_t>(colonne)].AbsText;
    ATargetStr = texte + u" - " + FormaterOrdonnee(AOrd);
  };
  TGraphAxisOptions& axes = KzGraphique->GetGraphAxisOptions();
  axes.SetAutoOrds(true);
  axes.SetDrawAbsLines(true);
  axes.SetDrawOrdsLines(true);
  axes.SetAbsLabelOnAbsLine(true);
  axes.SetForceFullLabels(true);
  axes.SetNbMinOrdLines(5);
  axes.SetPenWidth(1);
  axes.SetMaxOrd(30);
  axes.SetMinOrd(-10);
  axes.SetAbsLabelVAlignment(taAlignBottom);
  KzGraphique->GetGraphBarSizes().SetMinMaxSize(0, 0);
  KzGraphique->GetGraphBarSizes().SetBarSpace(0);
  KzGraphique->GetGraphBarSizes().SetBarValueSpace(1);
  KzGraphique->GetGraphColors().SetOrdsColor(clSkyBlue);
  KzGraphique->GetGraphColors().SetGraphBkgClr(kAliceBlue);
  TGraphDrawOptions& dessin = KzGraphique->GetGraphDrawOptions();
  dessin.SetContrastedTxt(false);
  dessin.SetShowLegend(false);
  dessin.SetSelectionAbscisse(false);
  dessin.SetDrawDotLines(false);
  dessin.SetBarGradientColor(false);
  dessin.SetBarDarkPerimeterColor(false);
  dessin.SetDotSize(4);
  dessin.SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
  dessin.SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
  TGraphStrings& textes = KzGraphique->GetGraphStrings();
  textes.SetTitle(u"");
  textes.SetAbsString(u"");
  textes.SetOrdString(u"");
  textes.SetAbs0String(u"");
}

void TFormGenerationGraphiquePointHisto::DoCreate() {
  TImplemente::DoCreate();
  // The page keeps a pointer to the source's own cell list, not a copy. If the source does not
  // offer IDataAccess the pointer stays null, and Actualiser then only clears the chart.
  if (const IPtr<IDataAccess> acces = Supports<IDataAccess>(FSource))
    FCellulesDonnees = &acces->GetCellules();
  KzGraphique->GetFont()->SetName(kPoliceIcones);
  KzGraphique->GetFont()->SetSize(12);
  KzGraphique->GetFont()->SetStyle({});
  PanelTitre->AjouterControle(CBColonneOrd, 0, 5);
  PanelTitre->AjouterControle(LblCaptionColAbs, 0, 5);
  PanelTitre->AjouterControle(CBColonneAbs, 0, 5);

  String premierTri, secondTri;
  FColonnes = FSource ? FSource->GetColonnes(premierTri, secondTri)
                      : std::vector<TAbstractInfoColonneBase*>{};
  // Without columns both lists stay empty and nothing is preselected.
  if (FColonnes.empty()) {
    KzGraphique->SetVisible(false);
    CBColonneOrd->SetEnabled(false);
    return;
  }
  TStrings& ordonnees = *CBColonneOrd->GetItems();
  int32_t choisie = 0;
  for (TAbstractInfoColonneBase* colonne : FColonnes) {
    const int32_t position = ordonnees.GetCount();
    // A column without a title is listed by its one-based position, so the third one reads "3".
    // The column pointer stored with the text is what the change handlers and Actualiser use to
    // get from an entry to its column and back.
    ordonnees.AddObject(
        colonne->TitreLong.empty() ? Format(u"%d", {position + 1}) : colonne->TitreLong, colonne);
    // The column whose name equals the first sort key is preselected. If none matches, choisie
    // stays 0 and the first column is taken.
    if (colonne->Nom == premierTri) choisie = position;
  }
  TStrings& abscisses = *CBColonneAbs->GetItems();
  // The abscissa list repeats the same texts and column pointers in the same order.
  for (int32_t i = 0; i < ordonnees.GetCount(); ++i)
    abscisses.AddObject(ordonnees.Get(i), ordonnees.GetObject(i));
  CBColonneOrd->SetItemIndex(choisie);
  CBColonneAbs->SetItemIndex(0);
}

bool TFormGenerationGraphiquePointHisto::AvecDonnees() {
  return KzGraphique->GetSeries().Count() > 0;
}

// Builds a temporary cell of the current kind and lets it write itself, so that the axis follows
// the same formatting as the cells. ConstruireGraphique must have set FTypeOrdonnee for the chart
// on display.
String TFormGenerationGraphiquePointHisto::FormaterOrdonnee(double AValue) {
  TypeInfosCell cellule;
  switch (FTypeOrdonnee) {
    case dwCurrency: {
      // Amounts are held in ten-thousandths: beyond that range the plain number is written.
      const double montant = AValue * 10000;
      // 12.5 becomes 125000. The bound 9E18 lies just under the largest signed 64-bit integer,
      // about 9.22E18, and isfinite excludes NaN and infinity, so llround gets a value it can
      // return.
      if (std::isfinite(montant) && std::abs(montant) < 9E18) {
        cellule.CreateMonetaire(static_cast<TypeMonetaire>(std::llround(montant)), 0, u"€", false);
        break;
      }
      cellule.CreateNombre(AValue, 0, azDefaut, false);
      break;
    }
    case dwDate:
      cellule.CreateDate(AValue, dfAnnee4Digits, 0);
      break;
    case dwTime:
      cellule.CreateTime(AValue);
      break;
    case dwDuree:
      cellule.CreateDuree(AValue, nullptr, azDefaut);
      break;
    case dwNote:
    case dwNoteBareme:
      cellule.CreateNote(nullptr, AValue, true, false, true, false);
      break;
    case dwBareme:
      cellule.CreateBareme(nullptr, AValue, true);
      break;
    case dwBonus:
      cellule.CreateBonus(nullptr, AValue);
      break;
    default:
      cellule.CreateNombre(AValue, 0, azDefaut, false);
      break;
  }
  return cellule.ToString(iceStat);
}

// Puts the "no data" message in the title as the starting state. A builder that runs replaces it;
// when none does, the message is what the user reads.
void TFormGenerationGraphiquePointHisto::EffacerGraphique() {
  KzGraphique->GetSeries().Clear();
  TGraphStrings& textes = KzGraphique->GetGraphStrings();
  textes.SetOrdString(u"");
  textes.SetAbsString(u"");
  textes.SetTitle(kSansDonnees);
  KzGraphique->GetGraphAxisOptions().SetAbsLabelOnAbsLine(false);
}

// With a single column chosen, that column is passed in both places, so the second argument is
// null only when both columns are.
void TFormGenerationGraphiquePointHisto::MettreEnEvidence() {
  if (FSource)
    FSource->RestaurerListe(FColonneOrdonnee,
                            FColonneAbscisse ? FColonneAbscisse : FColonneOrdonnee);
}

void TFormGenerationGraphiquePointHisto::Actualiser() {
  EffacerGraphique();
  if (FCellulesDonnees) {
    FColonneOrdonnee = nullptr;
    FColonneAbscisse = nullptr;
    // The first selected column in list order gives the ordinates and the second the abscissae.
    // Further selected columns are ignored: with columns 2, 4 and 5 selected, 2 is charted against
    // 4.
    for (TAbstractInfoColonneBase* colonne : FColonnes) {
      if (!colonne->Selected) continue;
      if (!FColonneOrdonnee)
        FColonneOrdonnee = colonne;
      else if (!FColonneAbscisse)
        FColonneAbscisse = colonne;
    }
    // A null column gives -1, which leaves the combo box without a selection.
    const auto indice = [](TKzComboBox& ACombo, TAbstractInfoColonneBase* AColonne) {
      return AColonne ? ACombo.GetItems()->IndexOfObject(AColonne) : -1;
    };
    CBColonneOrd->SetItemIndex(indice(*CBColonneOrd, FColonneOrdonnee));
    CBColonneAbs->SetItemIndex(indice(*CBColonneAbs, FColonneAbscisse));
    MettreEnEvidence();
    ConstruireGraphique();
  }
  // An abscissa has no use without an ordinate, so its combo box follows the other one.
  // CBColonneOrdChange enables it again once an ordinate is picked.
  CBColonneAbs->SetEnabled(CBColonneOrd->GetItemIndex() >= 0);
}

// Emptying the columns' cells matters beyond saving memory: ConstruireGraphique asks the source
// for cells only when a column has none, so the next build loads them afresh.
void TFormGenerationGraphiquePointHisto::Reinitialiser() {
  EffacerGraphique();
  if (FSource) FSource->Vider();
  if (FColonneOrdonnee) FColonneOrdonnee->FStatInfosCell.clear();
  if (FColonneAbscisse) FColonneAbscisse->FStatInfosCell.clear();
}

void TFormGenerationGraphiquePointHisto::ConstruireGraphique() {
  // A call that comes back in while a build is running leaves at once, before it clears the chart
  // being filled.
  if (FConstructionEnCours) return;
  EffacerGraphique();
  FConstructionEnCours = true;
  // Lowers the flag on each way out, exceptions included. If it stayed raised, later builds would
  // return without drawing.
  struct TFinConstruction {
    TFormGenerationGraphiquePointHisto& Fiche;
    ~TFinConstruction() { Fiche.FConstructionEnCours = false; }
  } fin{*this};
  FTypeOrdonnee = dwDefault;
  std::vector<TypeInfosCell> ordonnees, abscisses;
  String titreAbs;
  String titreOrd = u"Sélection personnalisée";
  // Cells already held by the column are reused. The answer is whether the column has cells
  // afterwards, not what the load returned.
  const auto preparer = [this](TAbstractInfoColonneBase& AColonne) {
    if (AColonne.FStatInfosCell.empty() && FSource) FSource->ChargerCellulesColonne(&AColonne);
    return !AColonne.FStatInfosCell.empty();
  };
  if (FColonneOrdonnee && preparer(*FColonneOrdonnee)) {
    // These are copies because ConstruireNuage sorts its cells in place. Sorting the column's own
    // cells would break the pairing by position with another column.
    ordonnees = FColonneOrdonnee->FStatInfosCell;
    titreOrd = FColonneOrdonnee->TitreLong;
    FTypeOrdonnee = FColonneOrdonnee->FStatTypeCell;
  }
  if (FColonneAbscisse) {
    const bool avecCellules = preparer(*FColonneAbscisse);
    titreAbs = FColonneAbscisse->TitreLong;
    if (avecCellules) abscisses = FColonneAbscisse->FStatInfosCell;
  }
  // With no column cells to chart, the source's current cells serve instead; if there are none
  // either, the page is reset.
  if (ordonnees.empty() && abscisses.empty()) {
    if (!FCellulesDonnees || FCellulesDonnees->empty()) {
      // Lowered before the reset, so that a build requested from within Reinitialiser would not be
      // turned away. The guard writes the same value again on return.
      FConstructionEnCours = false;
      Reinitialiser();
      return;
    }
    // Only the cells in the same list column as the first one are kept. Cells at X = 2, 3, 2 give
    // two ordinates, and the one at X = 3 is left out.
    const TypeInfosCell& premiere = FCellulesDonnees->front();
    for (const TypeInfosCell& cellule : *FCellulesDonnees)
      if (cellule.FCellPos.X == premiere.FCellPos.X) ordonnees.push_back(cellule);
    // No column is there to supply a kind, so the first cell's kind stands for all.
    FTypeOrdonnee = premiere.FDrawCell;
  }

  KzGraphique->GetSeries().Clear();
  // The chart keeps its columns' labels: the previous chart's would name these columns.
  for (TKzDrawGraphique::TAbscisse& abscisse : KzGraphique->GetAbscisses())
    abscisse = TKzDrawGraphique::TAbscisse::Default(u"");
  KzGraphique->BeginUpdate();
  // Declared after fin, so it is destroyed first: EndUpdate runs while the flag is still raised,
  // and a build requested from there returns at once.
  struct TFinMiseAJour {
    TKzGraphique& Graphique;
    ~TFinMiseAJour() { Graphique.EndUpdate(); }
  } finMiseAJour{*KzGraphique};
  // ConstruireHistogramme leaves the automatic range off, so each build turns it on again before
  // choosing a builder.
  KzGraphique->GetGraphAxisOptions().SetAutoOrds(true);
  if (!ordonnees.empty() && abscisses.empty()) {
    // Kinds with numeric statistics become dots placed by value; the others can only be counted by
    // their text.
    if (EstGenreStatistique(FTypeOrdonnee))
      ConstruireNuage(ordonnees, titreOrd);
    else
      ConstruireHistogramme(ordonnees, titreOrd);
  } else if (!ordonnees.empty() && ordonnees.size() == abscisses.size()) {
    // Cells are paired by index, which makes sense only for lists of equal length. With different
    // lengths, or with abscissae alone, no series is added and the message set by EffacerGraphique
    // remains.
    ConstruireCouples(ordonnees, abscisses, titreOrd, titreAbs);
  }
  // Alternates silver and white from the first column. It has to follow the builders, because some
  // of them replace whole abscissa entries and would overwrite the colours.
  bool gris = true;
  for (TKzDrawGraphique::TAbscisse& abscisse : KzGraphique->GetAbscisses()) {
    abscisse.AbsLblBrushColor = gris ? clSilver : clWhite;
    gris = !gris;
  }
}

// Spreads the sorted values over about as many series as the square root of their number. With 10
// numeric cells there are 3 series: the first takes ranks 0, 3, 6 and 9, the second 1, 4 and 7,
// the third 2, 5 and 8.
void TFormGenerationGraphiquePointHisto::ConstruireNuage(std::vector<TypeInfosCell>& AOrdonnees,
                                                         StringView ATitre) {
  KzGraphique->HighlightEnabled = false;
  KzGraphique->GetGraphAxisOptions().SetAbsLabelOnAbsLine(true);
  KzGraphique->GetGraphBarSizes().SetMinMaxSize(KzGraphique->EchelleDPI(20),
                                                KzGraphique->EchelleDPI(100));
  // The list must not be empty, which the caller has checked: k is then at least 1, and the modulo
  // below never divides by zero. Cells that turn out not to be numeric still count towards k.
  const auto k = static_cast<int32_t>(std::sqrt(static_cast<double>(AOrdonnees.size())));
  std::stable_sort(AOrdonnees.begin(), AOrdonnees.end(), AvantValeur);
  std::vector<TSerie*> series;
  for (int32_t i = 1; i <= k; ++i) {
    TSerie* serie = KzGraphique->NewSerie(Format(u"%d", {i}), clRed, skDots);
    serie->ShowMean = false;
    series.push_back(serie);
  }
  size_t rang = 0;
  for (TypeInfosCell& cellule : AOrdonnees) {
    if (!EstCelluleNumerique(cellule)) continue;
    // The rank advances only for cells that are charted, so a skipped cell leaves no gap in the
    // dealing.
    TGraphValue* valeur = series[rang++ % series.size()]->AddValue(u"", cellule.GetStatDouble());
    valeur->ValHint = cellule.ToString(iceCsv);
  }
  // Labels rise by k from one column to the next: with k = 3 they read 3, 6, 9 and so on.
  int32_t position = 0;
  for (TKzDrawGraphique::TAbscisse& abscisse : KzGraphique->GetAbscisses())
    abscisse = TKzDrawGraphique::TAbscisse::Default(Format(u"%d", {++position * k}));
  KzGraphique->GetGraphStrings().SetTitle(
      Format(u"Nuage des valeurs de points de \"%s\"", {String(ATitre)}));
}

// Draws one bar per distinct text, as high as the number of cells bearing it, in the order first
// met. The texts "Oui", "Non", "", "Oui" give a bar of 2 and a bar of 1, since blanks are not
// counted.
void TFormGenerationGraphiquePointHisto::ConstruireHistogramme(
    std::vector<TypeInfosCell>& AOrdonnees, StringView ATitre) {
  KzGraphique->HighlightEnabled = false;
  KzGraphique->GetGraphAxisOptions().SetAbsLabelOnAbsLine(true);
  KzGraphique->GetGraphBarSizes().SetMinMaxSize(KzGraphique->EchelleDPI(20),
                                                KzGraphique->EchelleDPI(100));
  TDictionnaireOrdonne<int32_t> nombres;
  for (TypeInfosCell& cellule : AOrdonnees) {
    String texte = cellule.ToString(iceStat);
    if (!texte.empty()) ++nombres[texte];
  }
  TSerie* serie = KzGraphique->NewSerie(u"", clRed, skBars);
  for (const auto& [texte, nombre] : nombres) serie->AddValue(texte, nombre);
  // The texts already go with the bars' values, so the columns' own labels are blanked.
  for (TKzDrawGraphique::TAbscisse& abscisse : KzGraphique->GetAbscisses())
    abscisse = TKzDrawGraphique::TAbscisse::Default(u"");
  TGraphAxisOptions& axes = KzGraphique->GetGraphAxisOptions();
  axes.SetAbsLabelOnAbsLine(false);
  // Each change computes the range again, as the page has always done.
  axes.SetAutoOrds(false);
  axes.SetAutoOrds(true);
  axes.SetAutoOrds(false);
  // Each count is at least 1, so zero is a floor that no bar goes below. It is set once the
  // automatic range is off.
  axes.SetMinOrd(0);
  KzGraphique->GetGraphStrings().SetTitle(Format(u"Répartition de \"%s\"", {String(ATitre)}));
}

// Tries sums first and falls back on counting pairs when not a single pair is numeric on both
// sides. Both lists must have the same length, since AAbscisses is indexed with the positions of
// AOrdonnees.
void TFormGenerationGraphiquePointHisto::ConstruireCouples(std::vector<TypeInfosCell>& AOrdonnees,
                                                           std::vector<TypeInfosCell>& AAbscisses,
                                                           StringView ATitreOrd,
                                                           StringView ATitreAbs) {
  KzGraphique->HighlightEnabled = true;
  TDictionnaireOrdonne<double> sommes;
  // Ordinates sharing an abscissa text are added up: 10 and 5 against the abscissa 3 give one bar
  // "3" of 15. A pair with a blank or non-numeric side is left out, and one complete pair is
  // enough to choose this kind of chart.
  for (size_t i = 0; i < AOrdonnees.size(); ++i)
    if (EstCelluleNumerique(AOrdonnees[i]) && EstCelluleNumerique(AAbscisses[i]))
      sommes[AAbscisses[i].ToString(iceStat)] += AOrdonnees[i].GetStatDouble();
  if (!sommes.empty()) {
    auto serie = std::make_unique<TSerie>(std::make_shared<TValueComparer>(), true);
    serie->Color = clRed;
    serie->Kind = skBars;
    serie->ShowMean = true;
    // release() hands the series over to the chart, so a plain pointer is kept first to fill it
    // afterwards.
    TSerie* ajoutee = serie.get();
    KzGraphique->AddSerie(serie.release());
    for (const auto& [texte, somme] : sommes) ajoutee->AddValue(texte, somme);
    ajoutee->Sort();
    KzGraphique->GetGraphStrings().SetTitle(Format(u"Répartition des valeurs de \"%s\" par \"%s\"",
                                                   {String(ATitreOrd), String(ATitreAbs)}));
    // FTypeOrdonnee is left as it was: a sum is still written in the ordinates' kind, an amount as
    // an amount.
    return;
  }
  // The bars count pairs: a count written as the ordinates' kind would read as a date, an amount.
  FTypeOrdonnee = dwNombre;
  // The outer key is the abscissa text, which becomes a series, and the inner key the ordinate
  // text, which becomes a bar. Ordinates x, y, x all facing A give a series A with "A - x" at 2
  // and "A - y" at 1.
  TDictionnaireOrdonne<TDictionnaireOrdonne<int32_t>> nombres;
  for (size_t i = 0; i < AOrdonnees.size(); ++i) {
    String ordonnee = AOrdonnees[i].ToString(iceStat);
    String abscisse = AAbscisses[i].ToString(iceStat);
    if (!ordonnee.empty() && !abscisse.empty()) ++nombres[abscisse][ordonnee];
  }
  for (const auto& [abscisse, parOrdonnee] : nombres) {
    auto serie = std::make_unique<TSerie>(std::make_shared<TValueComparer>(), true);
    serie->Name = abscisse;
    // The number of series already in the chart serves as the colour index. It starts at 0 because
    // the chart was cleared, and grows by one as each series is added at the end of the loop.
    serie->Color = CouleurGroupeStatistiques(static_cast<size_t>(KzGraphique->GetSeries().Count()));
    serie->Kind = skBars;
    for (const auto& [ordonnee, nombre] : parOrdonnee)
      serie->AddValue(abscisse + u" - " + ordonnee, nombre);
    KzGraphique->AddSerie(serie.release());
  }
  KzGraphique->GetGraphStrings().SetTitle(
      Format(u"Répartition de \"%s\" par \"%s\"", {String(ATitreOrd), String(ATitreAbs)}));
}

void TFormGenerationGraphiquePointHisto::CBColonneOrdChange(TObject*) {
  const int32_t choisie = CBColonneOrd->GetItemIndex();
  // With no ordinate there is nothing to chart, so the page is emptied instead of rebuilt.
  if (choisie < 0) {
    Reinitialiser();
    return;
  }
  CBColonneAbs->SetEnabled(true);
  if (FSource) {
    // The list lives only until the end of this block, so the pointer is good for the duration of
    // the call alone.
    const std::vector<TypeInfosCell> aucune;
    FSource->SetCellules(-1, &aucune);
  }
  FColonneOrdonnee =
      static_cast<TAbstractInfoColonneBase*>(CBColonneOrd->GetItems()->GetObject(choisie));
  // DoCreate preselects the first entry of this combo box, so picking an ordinate can bring in an
  // abscissa the user has not touched.
  const int32_t abscisse = CBColonneAbs->GetItemIndex();
  if (abscisse >= 0)
    FColonneAbscisse =
        static_cast<TAbstractInfoColonneBase*>(CBColonneAbs->GetItems()->GetObject(abscisse));
  MettreEnEvidence();
  ConstruireGraphique();
}

void TFormGenerationGraphiquePointHisto::CBColonneAbsChange(TObject*) {
  FCellulesAbscisse.clear();
  const int32_t choisie = CBColonneAbs->GetItemIndex();
  // Without an abscissa the chart goes back to the ordinates alone; the rebuild at the end serves
  // both cases.
  if (choisie < 0) {
    FColonneAbscisse = nullptr;
  } else {
    FColonneAbscisse =
        static_cast<TAbstractInfoColonneBase*>(CBColonneAbs->GetItems()->GetObject(choisie));
    if (FSource && FSource->ChargerCellulesColonne(FColonneAbscisse))
      FCellulesAbscisse.insert(FCellulesAbscisse.end(), FColonneAbscisse->FStatInfosCell.begin(),
                               FColonneAbscisse->FStatInfosCell.end());
    MettreEnEvidence();
  }
  ConstruireGraphique();
}

// Groups the dots that overlap on screen and has each group of two or more marked. Positions come
// from the rectangles of the values, so the work is done again each time the buffer is recreated.
void TFormGenerationGraphiquePointHisto::KzGraphiqueRecreateBuffer(TObject*) {
  // Emptied before the early returns, so that GetMarques never reports discs from an earlier pass.
  FMarques.clear();
  TSeries& series = KzGraphique->GetSeries();
  if (KzGraphique->GetColumnCount() <= 0 || series.Count() == 0) return;
  // One series that is not made of dots is enough to leave the chart unmarked: bars have no
  // overlaps to count.
  for (const TSerie* serie : series)
    if (serie->Kind != skDots) return;
  TCanvas& canvas = *KzGraphique->GetCanvasDessin();
  // The chart's font goes on the canvas before the text is measured, since the width depends on
  // it.
  canvas.GetFont()->Assign(*KzGraphique->GetFont());
  const int32_t largeurTexte = canvas.TextWidth(Format(u"%d", {series.Count()})) + 4;
  const std::vector<TKzDrawGraphique::TAbscisse>& abscisses = KzGraphique->GetAbscisses();
  // The clamp needs at least one abscissa entry, otherwise its upper bound would be -1. The width
  // of the first visible column then stands for that of all columns.
  const auto premiere = static_cast<size_t>(
      std::clamp(KzGraphique->GetFirstVisible(), 0, static_cast<int32_t>(abscisses.size()) - 1));
  const TGraphValue::TDomain domaine = abscisses[premiere].AbsDomain;
  const int32_t demiColonne = (domaine.X2 - domaine.X1) / 2;
  std::vector<const TGraphValue*> valeurs;
  for (const TSerie* serie : series)
    for (const TGraphValue* valeur : *serie) valeurs.push_back(valeur);
  if (valeurs.empty()) return;
  // Sorted from left to right, then from top to bottom, dots in the same place across follow one
  // another, and a single pass can group them.
  std::stable_sort(valeurs.begin(), valeurs.end(), [](const TGraphValue* A, const TGraphValue* B) {
    if (A->ValRect.Left != B->ValRect.Left) return A->ValRect.Left < B->ValRect.Left;
    return A->ValRect.Top < B->ValRect.Top;
  });
  TRect reunion = valeurs.front()->ValRect;
  int32_t nombre = 1;
  for (size_t i = 1; i < valeurs.size(); ++i) {
    const TRect& rect = valeurs[i]->ValRect;
    // Each dot is compared with the union of the group so far, not with the previous dot alone.
    // Dots with the same left edge spanning heights 0-8, 6-14 and 12-20 form one group of 3,
    // though the first and the last do not touch.
    if (!IsRectEmpty(IntersectRect(rect, reunion))) {
      reunion = UnionRect(reunion, rect);
      ++nombre;
      continue;
    }
    if (nombre > 1) MarquerGroupe(canvas, reunion, nombre, largeurTexte, demiColonne);
    reunion = rect;
    nombre = 1;
  }
  // The loop closes a group only when a separate dot follows, so the last group is closed here.
  if (nombre > 1) MarquerGroupe(canvas, reunion, nombre, largeurTexte, demiColonne);
}

void TFormGenerationGraphiquePointHisto::MarquerGroupe(TCanvas& ACanvas, const TRect& AUnion,
                                                       int32_t ANombre, int32_t ALargeurTexte,
                                                       int32_t ADemiColonne) {
  TSeries& series = KzGraphique->GetSeries();
  // The radius grows with the number of dots but is held to a share of the column. With dot size
  // 4, 3 dots and a half column of 30, 5 series give min(12, 18) = 12, and 10 series give min(12,
  // 9) = 9. The product is made in 64 bits so that it cannot overflow.
  const int32_t rayon =
      std::min(KzGraphique->GetGraphDrawOptions().GetDotSize() * ANombre,
               static_cast<int32_t>(static_cast<int64_t>(ANombre) * ADemiColonne / series.Count()));
  const TPoint centre{(AUnion.Left + AUnion.Right) / 2, (AUnion.Top + AUnion.Bottom) / 2};
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(series.Last()->Color);
  // The disc is filled without an outline. Pen and brush are then switched so that the number is
  // written without a background.
  ACanvas.GetPen()->SetStyle(psClear);
  ACanvas.Ellipse(centre.X - rayon, centre.Y - rayon, centre.X + rayon, centre.Y + rayon);
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetBrush()->SetStyle(bsClear);
  // The square is at least as wide as the number of series written out, even when the disc is
  // smaller, and sits a quarter of its half side higher. With a text width of 20 and a radius of
  // 12, it runs from 15 above the centre to 9 below.
  const int32_t demiCote = std::max(ALargeurTexte / 2, rayon);
  const TRect carre{centre.X - demiCote, centre.Y - demiCote - demiCote / 4, centre.X + demiCote,
                    centre.Y + demiCote - demiCote / 4};
  DessinerTexteAvecHalo(ACanvas, carre, Format(u"%d", {ANombre}),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE, dtoHalo, clNone);
  FMarques.push_back({centre, ANombre, rayon});
}
