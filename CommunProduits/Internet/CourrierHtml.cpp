#include "CommunProduits/Internet/CourrierHtml.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(CourrierHtml, AdresseMalFormee, u"L'adresse e-mail \"%s\" est mal formée.");

namespace {

String NomAffiche(StringView APrenom, StringView ANom) {
  const StringView prenom = Rogner(APrenom);
  const StringView nom = Rogner(ANom);
  if (!prenom.empty() && !nom.empty()) return String(prenom) + u" " + String(nom);
  return String(prenom.empty() ? nom : prenom);
}

// The addresses of a field in order. Characters inside quotes are dropped; the buffer is not
// emptied at "<", so an unquoted name before "<address>" fails with it.
bool AnalyserChampAdresses(StringView AEmail, std::vector<String>& AAdresses) {
  bool entreGuillemets = false;
  bool entreChevrons = false;
  String tampon;
  const auto ajouter = [&](StringView AAdresse) {
    if (!TOutilsAdresseMail::EstCorrectementFormee(AAdresse)) return false;
    AAdresses.emplace_back(AAdresse);
    tampon.clear();
    return true;
  };
  for (const char16_t c : AEmail) {
    if (c == u'"') {
      if (entreChevrons) return false;
      entreGuillemets = !entreGuillemets;
    } else if (entreGuillemets) {
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (entreChevrons) return false;
      const StringView adresse = Rogner(tampon);
      if (adresse.empty())
        tampon.clear();
      else if (!ajouter(adresse))
        return false;
    } else if (c == u'<') {
      if (entreChevrons) return false;
      entreChevrons = true;
    } else if (c == u'>') {
      if (!entreChevrons) return false;
      entreChevrons = false;
      if (!ajouter(tampon)) return false;
    } else {
      tampon += c;
    }
  }
  if (entreGuillemets || entreChevrons) return false;
  const StringView reste = Rogner(tampon);
  return reste.empty() || ajouter(reste);
}

}  // namespace

bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                                     StringView AEmail,
                                                     TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  ANomsEtAdresses.clear();
  std::vector<String> adresses;
  if (!AnalyserChampAdresses(AEmail, adresses)) return false;
  const String nom = NomAffiche(APrenom, ANom);
  for (const String& adresse : adresses) ANomsEtAdresses.emplace_back(nom, adresse);
  return true;
}

TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(StringView APrenom,
                                                                     StringView ANom,
                                                                     StringView AEmail) {
  TypeNomsEtAdressesEMail resultat;
  if (!TryConstruireNomsEtAdressesEMail(APrenom, ANom, AEmail, resultat))
    throw Exception(Format(ChargerChaine(CourrierHtml_RS_AdresseMalFormee), {AEmail}));
  return resultat;
}
