#include "CommunProduits/Objets/Fichiers/KzPath.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/Recherche.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Lancement.h"

namespace {

constexpr char16_t kPlateforme[] = u"linux64";

bool FinitPar(StringView ATexte, StringView AFin) {
  return ATexte.size() >= AFin.size() &&
         MinusculesInvariantes(ATexte.substr(ATexte.size() - AFin.size())) ==
             MinusculesInvariantes(AFin);
}

bool CaractereSchema(char16_t c, bool APremier) {
  const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return lettre || (!APremier && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

}  // namespace

String CombinerChemin(StringView ABase, StringView AChemin, bool ADevelopper) {
  String chemin;
  if (ABase.empty() || (!AChemin.empty() && AChemin.front() == u'/')) {
    chemin = AChemin;
  } else {
    chemin = ABase;
    if (chemin.back() != u'/') chemin += u'/';
    chemin += AChemin;
  }
  if (!ADevelopper) return chemin;
  std::error_code erreur;
  const std::filesystem::path absolu =
      std::filesystem::absolute(std::filesystem::path(EnUtf8(chemin)), erreur);
  if (erreur) return chemin;
  return DepuisUtf8(absolu.lexically_normal().string());
}

String DossierCommun(StringView ACheminA, StringView ACheminB) {
  String a(ACheminA);
  String b(ACheminB);
  if (a.empty() || a.back() != u'/') a += u'/';
  if (b.empty() || b.back() != u'/') b += u'/';
  String commun = PrefixeCommun(a, b, true);
  const size_t barre = commun.rfind(u'/');
  if (barre == String::npos) return {};
  commun.resize(barre + 1);
  return commun;
}

String DevelopperVariablesEnvironnement(StringView ATexte) {
  String resultat;
  size_t i = 0;
  while (i < ATexte.size()) {
    const size_t debut = ATexte.find(u'%', i);
    const size_t fin = debut == StringView::npos ? StringView::npos : ATexte.find(u'%', debut + 1);
    if (fin == StringView::npos) {
      resultat += ATexte.substr(i);
      break;
    }
    resultat += ATexte.substr(i, debut - i);
    const StringView nom = ATexte.substr(debut + 1, fin - debut - 1);
    const std::string nomUtf8 = EnUtf8(nom);
    const char* valeur = nom.empty() || nomUtf8.find('\0') != std::string::npos
                             ? nullptr
                             : std::getenv(nomUtf8.c_str());
    if (valeur) {
      resultat += DepuisUtf8(valeur);
      i = fin + 1;
    } else {
      // As the platform does, the closing "%" may open the next name.
      resultat += ATexte.substr(debut, fin - debut);
      i = fin;
    }
  }
  return resultat;
}

void TypeNomEtPlateformeDossierBin::InitDepuisChemin(StringView AExecutable) {
  Nom = AExecutable.substr(0, AExecutable.rfind(u'/') + 1);
  Plateforme.clear();
  Configuration.clear();
  const String finPlateforme = String(u"/") + kPlateforme + u"/";
  if (!FinitPar(Nom, finPlateforme)) return;
  const StringView f = StringView(Nom).substr(0, Nom.size() - finPlateforme.size());
  const size_t barre = f.rfind(u'/');
  if (barre == StringView::npos) return;
  const StringView dossier = f.substr(0, barre + 1);
  if (!FinitPar(dossier, u"/bin/")) return;
  Configuration = f.substr(barre + 1);
  Plateforme = kPlateforme;
  Nom = dossier;
}

void TypeNomEtPlateformeDossierBin::Init(bool AExePrincipal) {
  (void)AExePrincipal;
  if (Nom.empty()) InitDepuisChemin(CheminExecutable());
}

const TypeNomEtPlateformeDossierBin& GetNomEtPlateformeDossierBin(bool AExePrincipal) {
  static const TypeNomEtPlateformeDossierBin dossier = [AExePrincipal] {
    TypeNomEtPlateformeDossierBin d;
    d.Init(AExePrincipal);
    return d;
  }();
  return dossier;
}

String GetDossierBin(bool AExePrincipal) { return GetNomEtPlateformeDossierBin(AExePrincipal).Nom; }

String DossierSousBin(const TypeNomEtPlateformeDossierBin& ADossier, StringView ASousDossier) {
  String dossier = ADossier.Nom;
  if (!ASousDossier.empty()) dossier += String(ASousDossier) + u"/";
  if (!ADossier.Plateforme.empty()) dossier += ADossier.Plateforme + u"/";
  return dossier;
}

String GetDossierSousBin(StringView ASousDossier, bool AExePrincipal) {
  return DossierSousBin(GetNomEtPlateformeDossierBin(AExePrincipal), ASousDossier);
}

std::optional<String> AdresseAOuvrir(StringView AUrl) {
  const StringView url = Rogner(AUrl);
  if (url.empty()) return std::nullopt;
  size_t n = 0;
  while (n < url.size() && CaractereSchema(url[n], n == 0)) ++n;
  // "hote:8080/x" has a port, not a scheme.
  const bool schema = n > 0 && n < url.size() && url[n] == u':' &&
                      !(n + 1 < url.size() && url[n + 1] >= u'0' && url[n + 1] <= u'9');
  if (!schema) return u"http://" + String(url);
  const String nom = MinusculesInvariantes(url.substr(0, n));
  if (nom == u"http" || nom == u"https" || nom == u"mailto") return String(url);
  return std::nullopt;
}

void OuvrirUrl(StringView AUrl) {
  if (const std::optional<String> adresse = AdresseAOuvrir(AUrl)) OuvrirAvecBureau(*adresse);
}
