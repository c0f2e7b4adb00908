/*
 * Turns a service definition into the text of a systemd unit, and reads back from such a text the
 * title, the description and the command line. Writing checks all the values first, then escapes
 * them; reading undoes the same escapes, so Echapper and Desechapper, like MotCommande and
 * LireMotsCommande, must change together. RemplacerDescriptionUnite edits one line of an existing
 * text and leaves the rest as it is.
 */
#include "CommunProduits/GestionServices/UniteSystemd.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Plateforme/ParametresPlateforme.h"

namespace {

// systemd ignores keys that start with "X-". Its own Description= holds the title, so the longer
// description needs this separate key.
constexpr char16_t kCleDescription[] = u"X-Morvane-Description=";

// Each value takes one line of the unit: a line break inside it would start a new directive.
bool SansControle(StringView ATexte) {
  return std::none_of(ATexte.begin(), ATexte.end(),
                      [](char16_t c) { return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029; });
}

// Specifiers ("%n") and, in command lines, variables ("$X") are written doubled.
String Echapper(StringView ATexte, bool AVariables) {
  String texte;
  for (char16_t c : ATexte) {
    if (c == u'%' || (AVariables && c == u'$')) texte += c;
    texte += c;
  }
  return texte;
}

// Each doubled pair gives one character and is skipped whole, so "%%%%" gives "%%"; a single "%"
// stays as it is.
String Desechapper(StringView ATexte, bool AVariables) {
  String texte;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    texte += ATexte[i];
    if ((ATexte[i] == u'%' || (AVariables && ATexte[i] == u'$')) && i + 1 < ATexte.size() &&
        ATexte[i + 1] == ATexte[i])
      ++i;
  }
  return texte;
}

// One word of ExecStart=, quoted as systemd reads it.
String MotCommande(StringView AMot) {
  // The word a"b$ becomes "a\"b$$": the doubling serves systemd's expansion, the backslashes its
  // quoting.
  String mot = u"\"";
  for (char16_t c : Echapper(AMot, true)) {
    if (c == u'"' || c == u'\\') mot += u'\\';
    mot += c;
  }
  return mot + u"\"";
}

// Undoes MotCommande in reverse: backslashes while the word is being cut, doubled characters once
// it is whole. An empty quoted word is kept as an empty argument.
std::vector<String> LireMotsCommande(StringView ALigne) {
  std::vector<String> mots;
  size_t i = 0;
  while (i < ALigne.size()) {
    while (i < ALigne.size() && ALigne[i] == u' ') ++i;
    if (i == ALigne.size()) break;
    String mot;
    if (ALigne[i] == u'"') {
      for (++i; i < ALigne.size() && ALigne[i] != u'"'; ++i) {
        if (ALigne[i] == u'\\' && i + 1 < ALigne.size()) ++i;
        mot += ALigne[i];
      }
      // Steps over the closing quote. If there was none, i goes past the end, and the outer loop's
      // "<" still stops.
      ++i;
    } else {
      for (; i < ALigne.size() && ALigne[i] != u' '; ++i) mot += ALigne[i];
    }
    mots.push_back(Desechapper(mot, true));
  }
  return mots;
}

// A user, group or folder name: nothing systemd would read as a path, a list or a specifier.
bool EstNomSimple(StringView ANom) {
  // An empty name is accepted because it means that the setting is absent. Refusing a leading dot
  // rules out "." and "..".
  return ANom.empty() || (EstNomUniteValide(ANom) && ANom.front() != u'.' &&
                          ANom.find_first_of(u":@") == StringView::npos);
}

void AjouterConfinement(const TypeConfinementUnite& AConfinement, String& ATexte) {
  const TypeConfinementUnite& c = AConfinement;
  if (!c.Groupe.empty()) ATexte += u"Group=" + c.Groupe + u"\n";
  // Zero writes no line, which leaves systemd's default stop delay in force.
  if (c.DelaiArretS != 0) {
    const std::string delai = std::to_string(c.DelaiArretS);
    ATexte += u"TimeoutStopSec=" + String(delai.begin(), delai.end()) + u"\n";
  }
  if (!c.DossierEtat.empty()) ATexte += u"StateDirectory=" + c.DossierEtat + u"\n";
  if (!c.DossierJournaux.empty()) ATexte += u"LogsDirectory=" + c.DossierJournaux + u"\n";
  if (c.Durci) ATexte += u"ProtectSystem=full\nNoNewPrivileges=yes\nPrivateTmp=yes\n";
}

}  // namespace

bool EstNomUniteValide(StringView ANom) {
  return !ANom.empty() && ANom.size() <= 250 &&
         std::all_of(ANom.begin(), ANom.end(), [](char16_t c) {
           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                  c == u':' || c == u'_' || c == u'.' || c == u'-' || c == u'@';
         });
}

bool TexteUniteService(const TypeDefinitionUnite& ADefinition, String& ATexte) {
  ATexte.clear();
  const TypeDefinitionUnite& d = ADefinition;
  const String compte = d.Compte.empty() ? UtilisateurService() : d.Compte;
  // The account may not be root, by name or by number, nor remain empty after the default has been
  // applied. The executable must be an absolute path. On a refusal ATexte stays empty.
  if (!SansControle(d.Titre) || !SansControle(d.Description) || !SansControle(d.Executable) ||
      !SansControle(compte) || !d.Executable.starts_with(u'/') || compte.empty() ||
      compte == u"root" || compte == u"0" ||
      !std::all_of(d.Arguments.begin(), d.Arguments.end(), [](const String& a) { return SansControle(a); }) ||
      !std::all_of(d.Dependances.begin(), d.Dependances.end(), EstNomUniteValide) ||
      compte.find_first_of(u" =%$\\\"'") != String::npos ||
      !EstNomSimple(d.Confinement.Groupe) || d.Confinement.Groupe == u"root" ||
      !EstNomSimple(d.Confinement.DossierEtat) || !EstNomSimple(d.Confinement.DossierJournaux))
    return false;
  String dependances;
  for (const String& dependance : d.Dependances) {
    if (!dependances.empty()) dependances += u' ';
    dependances += dependance + u".service";
  }
  String commande = MotCommande(d.Executable);
  for (const String& argument : d.Arguments) commande += u" " + MotCommande(argument);
  String& t = ATexte;
  t = u"[Unit]\n";
  t += u"Description=" + Echapper(d.Titre, false) + u"\n";
  t += kCleDescription + Echapper(d.Description, false) + u"\n";
  // Turns off systemd's limit on repeated starts, so the restarts asked for below are not cut
  // short.
  t += u"StartLimitIntervalSec=0\n";
  if (!dependances.empty()) {
    // Requires= alone sets no order; After= makes the service wait for its dependencies. The
    // After= added for a delayed start extends this list instead of replacing it.
    t += u"Requires=" + dependances + u"\n";
    t += u"After=" + dependances + u"\n";
  }
  if (d.DebutDiffere) {
    t += u"After=network-online.target\n";
    t += u"Wants=network-online.target\n";
  }
  t += u"\n[Service]\n";
  // The unit stays "activating" until the main process reports that it is ready, and
  // ChangerEtatServiceNT waits on that state.
  t += u"Type=notify\n";
  t += u"NotifyAccess=main\n";
  t += u"ExecStart=" + commande + u"\n";
  t += u"User=" + compte + u"\n";
  AjouterConfinement(d.Confinement, t);
  t += u"Restart=on-failure\n";
  t += u"RestartSec=60\n";
  // Code 100 counts as a success and so does not trigger a restart. Codes 101 and 102 are failures
  // without a restart, while another failure such as code 1 is retried after 60 seconds.
  t += u"SuccessExitStatus=100\n";
  t += u"RestartPreventExitStatus=101 102\n";
  t += u"\n[Install]\n";
  t += u"WantedBy=multi-user.target\n";
  return true;
}

TypeUniteLue LireUniteService(StringView ATexte) {
  TypeUniteLue unite;
  while (!ATexte.empty()) {
    const size_t fin = ATexte.find(u'\n');
    // On a last line without a line break, fin is npos and substr takes all that remains. When a
    // key is repeated, its last line wins.
    const StringView ligne = ATexte.substr(0, fin);
    ATexte.remove_prefix(fin == StringView::npos ? ATexte.size() : fin + 1);
    if (ligne.starts_with(u"Description="))
      unite.Titre = Desechapper(ligne.substr(12), false);
    else if (ligne.starts_with(kCleDescription))
      unite.Description = Desechapper(ligne.substr(std::size(kCleDescription) - 1), false);
    else if (ligne.starts_with(u"ExecStart="))
      unite.LigneDeCommande = LireMotsCommande(ligne.substr(10));
  }
  return unite;
}

bool RemplacerDescriptionUnite(String& ATexte, StringView ADescription) {
  if (!SansControle(ADescription)) return false;
  // The line break in the search ties the key to the start of a line, so the same text inside a
  // value is not matched.
  const size_t debut = ATexte.find(String(u"\n") + kCleDescription);
  if (debut == String::npos) return false;
  const size_t fin = ATexte.find(u'\n', debut + 1);
  // Keeps the line breaks on both sides: with debut 10 and fin 40, the 29 characters from 11 to 39
  // are replaced. Without a final line break the count is huge, and replace stops at the end of
  // the text.
  ATexte.replace(debut + 1, fin - debut - 1, kCleDescription + Echapper(ADescription, false));
  return true;
}

String LigneDeCommandeAffichee(const std::vector<String>& AMots) {
  String ligne;
  for (size_t i = 0; i < AMots.size(); ++i) {
    if (i > 0) ligne += u' ';
    // The executable is quoted in every case, the other words only when they need it: "/opt/a"
    // -svc. Inner quotes are not escaped, so this text is for display and not for parsing.
    const bool guillemets = i == 0 || AMots[i].find_first_of(u" \t\"") != String::npos;
    ligne += guillemets ? u"\"" + AMots[i] + u"\"" : AMots[i];
  }
  return ligne;
}
