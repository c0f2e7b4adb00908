/*
 * Composes the sysusers.d and tmpfiles.d declarations and installs them on the machine. Both texts
 * are built from the service user and the administrators' group, each checked by VerifierNom
 * first. The installation writes the two files, then runs the two systemd tools, and stops at the
 * first failure with an exception that names the file or the program.
 */
#include "relay/application/DeclarationsSystemeVevezo.h"

#include <span>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Plateforme/Processus.h"

namespace {

constexpr uint32_t kDelaiArretS = 200;
constexpr char16_t kNomFichier[] = u"vevezoqov.conf";

// Names that the files would split or misread are refused rather than written.
void VerifierNom(const String& ANom) {
  // For example, "relay admin" is refused because its space would start a new field, and an empty
  // name because it would shift the fields after it.
  if (ANom.empty() ||
      ANom.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz"
                             u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") != String::npos)
    throw Exception(Format(u"Nom de compte refusé : %s", {ANom}));
}

void EcrireSiAbsent(StringView ADossier, StringView ATexte) {
  const String dossier = CheminSysteme(ADossier);
  const String fichier = dossier + u"/" + kNomFichier;
  // A file already there is kept whatever it contains: local edits survive, but a changed user or
  // group name does not reach it either.
  if (FichierExiste(fichier)) return;
  const std::string utf8 = EnUtf8(ATexte);
  // Zero means success. If the folder can't be created the write is skipped, and the folder's
  // error code goes into the message.
  uint32_t erreur = CreerDossiers(dossier, 0755);
  if (erreur == 0)
    erreur = EcrireFichierAtomique(
        fichier, std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), 0644);
  if (erreur != 0)
    throw Exception(
        Format(u"Écriture de %s impossible : %s", {fichier, TexteErreurFichier(erreur)}));
}

void Lancer(const std::vector<String>& AArguments) {
  TSortiesProcessus sorties;
  const int erreur =
      ExecuterProcessusCapture(AArguments.front(), AArguments, true, 64 * 1024, sorties);
  // Two failures are told apart by the test but raise alike: a program that couldn't be run, and
  // one that ended with a non-zero code.
  if (erreur != 0 || sorties.Fin.CodeSortie != 0)
    throw Exception(Format(u"Échec de %s : %s", {AArguments.front(), DepuisUtf8(sorties.Erreurs)}));
}

}  // namespace

TypeConfinementUnite ConfinementUniteVevezo() {
  return {.Groupe = GroupeAdministrateurs(),
          .DelaiArretS = kDelaiArretS,
          .DossierEtat = u"vevezoqov",
          .DossierJournaux = u"vevezoqov",
          .Durci = true};
}

String TexteSysusersVevezo() {
  const String utilisateur = UtilisateurService();
  const String groupe = GroupeAdministrateurs();
  VerifierNom(utilisateur);
  VerifierNom(groupe);
  // The dash after each name leaves the numeric identifier to systemd. With user "rel" and group
  // "adm" the second line is "g adm -".
  return u"u " + utilisateur + u" - \"Vevezo QOV\" /var/lib/vevezoqov\ng " + groupe + u" -\n";
}

String TexteTmpfilesVevezo() {
  const String utilisateur = UtilisateurService();
  const String groupe = GroupeAdministrateurs();
  VerifierNom(utilisateur);
  VerifierNom(groupe);
  const String racine = DossierExecutionMachine();
  // Parents are listed before their children. Under a root of "/run/x" the second line starts "d
  // /run/x/Morvane 0750". The group can only read and enter the 0750 folders, while 3770 lets it
  // create entries in the last one. The final dash sets no age, so nothing is cleaned up by age.
  String texte;
  // Setgid keeps the group on the consoles' sockets; sticky stops one console from removing
  // another's.
  for (const auto& [dossier, mode] : {std::pair<StringView, StringView>{u"", u"0750"},
                                      {u"/Morvane", u"0750"},
                                      {u"/Morvane/QOV", u"0750"},
                                      {u"/Morvane/QOV/ADMINVEVEZO", u"3770"}})
    texte += u"d " + racine + String(dossier) + u" " + String(mode) + u" " + utilisateur + u" " +
             groupe + u" -\n";
  return texte;
}

void InstallerDeclarationsSystemeVevezo() {
  EcrireSiAbsent(u"/etc/sysusers.d", TexteSysusersVevezo());
  EcrireSiAbsent(u"/etc/tmpfiles.d", TexteTmpfilesVevezo());
  // Accounts come first: the tmpfiles lines name the user and group that this run creates.
  Lancer({u"systemd-sysusers", CheminSysteme(u"/etc/sysusers.d/") + kNomFichier});
  Lancer({u"systemd-tmpfiles", u"--create", CheminSysteme(u"/etc/tmpfiles.d/") + kNomFichier});
}
