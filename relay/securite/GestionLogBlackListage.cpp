/*
 * Assembles one report in memory, then appends it to a dated file with a single write. The timer's
 * callback runs EcrireRapport, which asks the presence limiter and the blacklist engine for
 * ready-made HTML fragments and joins them with fixed table markup. No tick comes until
 * AdapterMinuterie has received a level from 2 to 4. The same path builder serves the writing and
 * GetFichiers, so both agree on the name of a day's file.
 */
#include "relay/securite/GestionLogBlackListage.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

constexpr StringView kEntete =
    u"\uFEFF<HTML>\r\n<head>\r\n<style>\r\n"
    u".titre {border-left: 1px solid black; border-top: 1px solid black; border-bottom: 1px solid "
    u"black;}\r\n"
    u".titreborddroit {border: 1px solid black;}\r\n"
    u".contenu, .contenuborddroit, .contenubordgauche {border-bottom: 1px solid #999999;}\r\n"
    u".contenu {border-left: 1px solid grey;}\r\n"
    u".contenubordgauche {border-left: 1px solid black;}\r\n"
    u".contenuborddroit {border-left: 1px solid grey; border-right: 1px solid black;}\r\n"
    u".body, .titre, .titreborddroit, .contenu, .contenuborddroit, .contenubordgauche "
    u"{font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px;}\r\n"
    u"</style>\r\n</head>\r\n<BODY class=body>\r\n";

TDateTime Maintenant() { return TickEnDateTime(MaintenantTick(), false); }

}  // namespace

TGestionLogBlackListage::TGestionLogBlackListage(TBlackListageClientServeur& AMoteur,
                                                 TLimitationDemandeDePresence& ALimitation,
                                                 StringView ADossierJournaux,
                                                 StringView ANomRapport)
    : TImplemente(true),
      FMoteur(AMoteur),
      FLimitation(ALimitation),
      FDossier(CombinerChemin(ADossierJournaux, ANomRapport, false)),
      FMinuterie([this] { EcrireRapport(); }) {
  FMinuterie.SetIntervalle(kIntervalleParDefaut);
}

// A level out of range returns before both setters, so the timer keeps its period and its state.
// Level 3 gives 1800000 ms and an active timer; level 1 sets that same period but switches the
// timer off.
void TGestionLogBlackListage::AdapterMinuterie(int32_t ANiveau) {
  if (ANiveau < 1 || ANiveau > 4) return;
  FMinuterie.SetIntervalle(ANiveau == 4 ? kIntervalleNiveau4 : kIntervalleParDefaut);
  FMinuterie.SetActif(ANiveau != 1);
}

String TGestionLogBlackListage::Fichier(TDateTime AJour) const {
  return CombinerChemin(FDossier, FormatDateTime(u"yyyy'-'mm'-'dd", AJour) + u".log", false);
}

// A TDateTime counts in days, so subtracting 1 gives yesterday at the same hour, of which the file
// name keeps the date alone.
std::vector<String> TGestionLogBlackListage::GetFichiers(StringView, int32_t ANbJours) {
  return {Fichier(Maintenant() - ANbJours)};
}

void TGestionLogBlackListage::EcrireRapport() {
  // One instant serves the file name, the title and the time line, so a report begun just before
  // midnight stays under a single date.
  const TDateTime maintenant = Maintenant();
  if (const uint32_t erreur = CreerDossiers(FDossier, 0750); erreur != 0)
    RaiserErreurOuverture(FDossier, erreur, true);
  const std::unique_ptr<TFichier> fichier = OuvrirFichier(
      Fichier(maintenant), TypeOuvertureFichier::Ajout, TypePartageFichier::RefuserEcriture);
  String texte;
  // Tested on the opened file, so the day's later reports skip the header and the byte-order mark
  // stays at the very start.
  if (fichier->Taille() == 0)
    texte = String(kEntete) + u"Suivi des connexions du " +
            FormatDateTime(u"yyyy'-'mm'-'dd", maintenant) + u"<BR><BR>\r\n";
  // The order is that of the page: the third entry opens the table and its first cell, the fourth
  // closes that cell and opens the second, and the last closes both.
  const String lignes[] = {
      u"<br><hr align=\"left\" width=\"800px\">" + FormatDateTime(u"hh':'nn':'ss", maintenant) +
          u"<br>",
      FLimitation.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(),
      u"<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées",
      FMoteur.ProduireChainePourAffichageHTMLBlackListIP() + u"</td><td class=body valign=\"top\">",
      u"Postes connectés identifiés",
      u"</td></tr></table>",
  };
  for (const String& ligne : lignes) texte += ligne + u"\r\n";
  const std::string octets = EnUtf8(texte);
  if (fichier->Ecrire(octets.data(), octets.size()) != octets.size()) RaiserErreurEcriture();
}
