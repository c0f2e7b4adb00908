/*
 * Declares the file types a program opens to a freedesktop.org desktop by writing two text files
 * per type, then refreshing the databases built from them. Both files name the same MIME type,
 * which ties the extension's glob to the program's Exec line. EcrireAssociation has to run for the
 * types before ActualiserBasesAssociations, since the tools read what is then on disk.
 */
#include "CommunProduits/Application/Installation/AssociationsFichiers.h"

#include <span>

#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Processus.h"

namespace {

// The escapes of a string value: a backslash, and the control characters a line cannot hold.
String EchapperValeurDesktop(StringView ATexte) {
  String resultat;
  // Escapes in a single pass over the source, so the backslash added for a line break is not
  // itself escaped again.
  for (const char16_t c : ATexte) {
    switch (c) {
      case u'\\': resultat += u"\\\\"; break;
      case u'\n': resultat += u"\\n"; break;
      case u'\r': resultat += u"\\r"; break;
      case u'\t': resultat += u"\\t"; break;
      default: resultat += c;
    }
  }
  return resultat;
}

uint32_t EcrireFichierAssociation(StringView AChemin, const String& ATexte) {
  const std::string octets = EnUtf8(ATexte);
  return EcrireFichierAtomique(
      AChemin,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()),
      0644);
}

String SousDossier(StringView ABase, StringView ASousDossier) {
  String chemin(ABase);
  if (chemin.empty() || chemin.back() != u'/') chemin += u'/';
  chemin += ASousDossier;
  return chemin;
}

}  // namespace

String TypeMimeAssociation(const Type_AssociationExtension& AAssociation) {
  return u"application/x-" + MinusculesInvariantes(AAssociation.Nom);
}

// Two escapings apply in turn: the quoting rules character by character, then the string escapes
// on the finished line. For /opt/a$b the loop gives "/opt/a\$b", and the last step doubles the
// backslash: "/opt/a\\$b" %f. A backslash in the path therefore ends up as four.
String LigneExecAssociation(StringView AExecutable, const Type_AssociationExtension& AAssociation) {
  String ligne = u"\"";
  for (const char16_t c : AExecutable) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') ligne += u'\\';
    // A "%" would be read as a field code.
    ligne += c == u'%' ? String(u"%%") : String(1, c);
  }
  ligne += u"\"";
  if (!AAssociation.CLIArg.empty()) ligne += u" -" + AAssociation.CLIArg;
  ligne += u" %f";
  return EchapperValeurDesktop(ligne);
}

uint32_t EcrireAssociation(StringView ADossierDonnees, StringView AExecutable,
                           const Type_AssociationExtension& AAssociation) {
  const String mime = TypeMimeAssociation(AAssociation);
  const String paquets = SousDossier(ADossierDonnees, u"mime/packages");
  const String applications = SousDossier(ADossierDonnees, u"applications");
  // Stops at the first folder that fails, before either file is written.
  for (const String& dossier : {paquets, applications})
    if (const uint32_t erreur = CreerDossiers(dossier, 0755)) return erreur;

  const String xml =
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      u"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      u"  <mime-type type=\"" + EchapperTexteXml(mime, true) + u"\">\n"
      u"    <comment>" + EchapperTexteXml(AAssociation.Description, false) + u"</comment>\n"
      u"    <glob pattern=\"*" + EchapperTexteXml(AAssociation.Extension, true) + u"\"/>\n"
      u"  </mime-type>\n"
      u"</mime-info>\n";
  // Nom serves unchanged as the file name here and below, so it must hold no slash. If the desktop
  // entry then fails, this package stays on disk.
  if (const uint32_t erreur = EcrireFichierAssociation(paquets + u"/" + AAssociation.Nom + u".xml", xml))
    return erreur;

  // The Exec value already went through the string escapes in LigneExecAssociation; a second pass
  // here would double its backslashes.
  const String entree = u"[Desktop Entry]\n"
                        u"Type=Application\n"
                        u"Name=" + EchapperValeurDesktop(AAssociation.Description) + u"\n"
                        u"MimeType=" + EchapperValeurDesktop(mime) + u";\n"
                        u"NoDisplay=true\n"
                        u"Exec=" + LigneExecAssociation(AExecutable, AAssociation) + u"\n";
  return EcrireFichierAssociation(applications + u"/" + AAssociation.Nom + u".desktop", entree);
}

void ActualiserBasesAssociations(StringView ADossierDonnees) {
  constexpr size_t kSortieMax = 64 * 1024;
  // update-mime-database expects the folder above "packages", hence "mime" alone.
  const std::pair<const char16_t*, const char16_t*> outils[] = {
      {u"update-mime-database", u"mime"}, {u"update-desktop-database", u"applications"}};
  for (const auto& [outil, sousDossier] : outils) {
    TSortiesProcessus sorties;
    ExecuterProcessusCapture(outil, {outil, SousDossier(ADossierDonnees, sousDossier)}, true,
                             kSortieMax, sorties);
  }
}
