/*
 * Keeps one executable's update-server address, port and delay-detection date in memory, backed by
 * its record in a shared settings file. The constructor loads the record once; getters then answer
 * from memory, and each change goes through Ecrire, which rebuilds the record and saves the file.
 * Dates pass through a fixed text form in both directions, with zero standing for no date.
 */
#include "relay/service/StockageConnexionServeurPourMaj.h"

#include <chrono>

#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "relay/signalement/ParamSignalementUdp.h"

namespace {

constexpr StringView kNoeudPourMaj = u"PARAMETRESCONNEXIONCLIENTPOURMAJ";
constexpr StringView kExecutable = u"EXECUTABLE";
constexpr StringView kLocalisation = u"Localisation";

// The record of ACle, compared in code: the key is a path, which no query is built from.
TNoeudXml Enregistrement(const TNoeudXml& ANoeud, StringView ACle) {
  for (const TNoeudXml& fils : SelectionnerNoeuds(ANoeud, kExecutable))
    if (fils.Attribut(kLocalisation) == ACle) return fils;
  // An empty node means no record; callers test it as a condition.
  return {};
}

// ATaille decimal digits from APosition on.
bool LireChiffres(StringView ATexte, size_t APosition, size_t ATaille, int& AValeur) {
  AValeur = 0;
  for (size_t i = APosition; i < APosition + ATaille; ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    // Builds the number from the left: "49" gives 4, then 4 * 10 + 9 = 49. The caller must have
    // checked that the text is long enough.
    AValeur = AValeur * 10 + (ATexte[i] - u'0');
  }
  return true;
}

}  // namespace

String DateDetectionRetardEnTexte(TDateTime ADate) {
  // The separators in the pattern are replaced by those of the settings, so both are fixed here to
  // match what TexteEnDateDetectionRetard demands.
  TParametresRegionaux fixes;
  fixes.SeparateurDate = u'/';
  fixes.SeparateurHeure = u':';
  return FormatDateTime(u"dd/mm/yyyy hh:nn:ss", ADate, fixes);
}

TDateTime TexteEnDateDetectionRetard(StringView ATexte) {
  using namespace std::chrono;
  int jour, mois, annee, heure, minute, seconde;
  // The length test stands first because the later tests index up to position 18.
  if (ATexte.size() != 19 || ATexte[2] != u'/' || ATexte[5] != u'/' || ATexte[10] != u' ' ||
      ATexte[13] != u':' || ATexte[16] != u':' || !LireChiffres(ATexte, 0, 2, jour) ||
      !LireChiffres(ATexte, 3, 2, mois) || !LireChiffres(ATexte, 6, 4, annee) ||
      !LireChiffres(ATexte, 11, 2, heure) || !LireChiffres(ATexte, 14, 2, minute) ||
      !LireChiffres(ATexte, 17, 2, seconde))
    return 0;
  const year_month_day date{year(annee), month(static_cast<unsigned>(mois)),
                            day(static_cast<unsigned>(jour))};
  // ok() refuses dates such as 31/02/2024. Year 0 needs its own test, being valid for chrono,
  // while negative values cannot occur since only digits are accepted.
  if (!date.ok() || annee < 1 || heure > 23 || minute > 59 || seconde > 59) return 0;
  // Counts days from 30/12/1899 and adds the time as a fraction: "01/01/1900 12:00:00" gives 2 +
  // 43200 / 86400 = 2.5.
  const auto jours = (sys_days(date) - sys_days(1899y / December / 30)).count();
  return static_cast<double>(jours) + (heure * 3600 + minute * 60 + seconde) / 86400.0;
}

TStockageConnexionServeurPourMaj::TStockageConnexionServeurPourMaj(
    IPtr<IPersistanceParametresApplicatif> AFichier, StringView AExecutable)
    : TImplemente(true), FFichier(std::move(AFichier)), FCle(MinusculesInvariantes(AExecutable)) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // Values coming from the configuration model are ignored, leaving the members at their defaults.
  if (!FFichier->AtteindreNoeud(kNoeudPourMaj, noeud, modele, version) || modele) return;
  const TNoeudXml enregistrement = Enregistrement(noeud, FCle);
  if (!enregistrement) return;
  FMemorise = TXMLUtils::ValeurBool(enregistrement, u"INFOSMEMORISEES/text()", false);
  FAdresse = TXMLUtils::ValeurTexte(enregistrement, u"ADRESSESERVEUR/text()", u"");
  if (!LirePortStocke(TXMLUtils::ValeurTexte(enregistrement, u"PORTTCPSERVEUR/text()", u""), FPort))
    FPort = 0;
  FDateDetectionRetard = TexteEnDateDetectionRetard(
      TXMLUtils::ValeurTexte(enregistrement, u"DATEDETECTIONRETARD/text()", u""));
}

void TStockageConnexionServeurPourMaj::MemoriserServeur(StringView AAdresse, uint16_t APort) {
  FAdresse = String(AAdresse);
  FPort = APort;
  // Set before writing, since Ecrire leaves the records alone until a server has been remembered.
  FMemorise = true;
  Ecrire(false);
}

bool TStockageConnexionServeurPourMaj::GetDateDetectionRetard(TDateTime& ADate) {
  ADate = FDateDetectionRetard;
  return FDateDetectionRetard != 0;
}

void TStockageConnexionServeurPourMaj::EffacerDateDetectionRetard() {
  if (FDateDetectionRetard == 0) return;
  FDateDetectionRetard = 0;
  Ecrire(false);
}

void TStockageConnexionServeurPourMaj::NoterDateDetectionRetard() {
  // The first detection is kept, so repeated calls neither move the date nor write the file.
  if (FDateDetectionRetard != 0) return;
  FDateDetectionRetard = UTCMsEnDateTime(MaintenantUTCMs(), false);
  Ecrire(false);
}

void TStockageConnexionServeurPourMaj::Ecrire(bool ASupprimer) {
  if (FMemorise) {
    // The node is kept with its content, as it also holds the records of other executables.
    const TNoeudXml noeud = FFichier->AjouterNoeud(kNoeudPourMaj, 2, false);
    // Removing the old record first keeps one record per key; with two, Enregistrement would
    // return the older one. On deletion the work stops here, but FMemorise stays true, so a later
    // Ecrire(false) puts the record back.
    if (const TNoeudXml ancien = Enregistrement(noeud, FCle)) TXMLUtils::SupprimerNoeud(ancien);
    if (!ASupprimer) {
      TNoeudXml enregistrement = TXMLUtils::AjouterNoeudFils(noeud, kExecutable);
      enregistrement.SetAttribut(kLocalisation, FCle);
      TXMLUtils::AjouterNoeudBool(enregistrement, u"INFOSMEMORISEES", FMemorise);
      TXMLUtils::AjouterNoeudTexte(enregistrement, u"ADRESSESERVEUR", FAdresse);
      TXMLUtils::AjouterNoeudCard(enregistrement, u"PORTTCPSERVEUR", FPort);
      TXMLUtils::AjouterNoeudTexte(enregistrement, u"DATEDETECTIONRETARD",
                                   DateDetectionRetardEnTexte(FDateDetectionRetard));
    }
  }
  FFichier->EcrireFichier();
}
