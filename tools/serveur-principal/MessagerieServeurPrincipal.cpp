/*
 * Keeps the mail profiles in memory and serves them, with lines of standard input deciding when
 * calls fail and whether sending is allowed. Both services work on one
 * TMessagerieServeurPrincipal, so a command applied to it shows in the next call to either. Each
 * profile call is journalled first, then passes through EchouerSiDemande, and only then reads or
 * changes Profils. A requested failure thus leaves its trace in the journal but no change in the
 * list.
 */
#include "tools/serveur-principal/MessagerieServeurPrincipal.h"

#include <algorithm>
#include <cstdlib>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Objets/Modele/KzFactoryGUID.h"

bool TMessagerieServeurPrincipal::Appliquer(const std::string& ALigne) {
  if (ALigne == "envoi-mail oui" || ALigne == "envoi-mail non") {
    PermetEnvoi = ALigne.ends_with("oui");
    return true;
  }
  constexpr std::string_view kEchec = "echec-profils ";
  if (!ALigne.starts_with(kEchec)) return false;
  char* fin = nullptr;
  // Example: "echec-profils 2 Panne" gives nombre 2 with fin on the space, so the message is
  // "Panne"; "echec-profils 2" ends on the terminator and leaves the message empty.
  const long nombre = std::strtol(ALigne.c_str() + kEchec.size(), &fin, 10);
  // fin still at the start means that no digit was read. Text stuck to the number, as in "2x", is
  // refused too, before any field changes.
  if (fin == ALigne.c_str() + kEchec.size() || nombre < 0 || (*fin != ' ' && *fin != '\0'))
    return false;
  // Capped because long can be wider than the counter. Zero is accepted and cancels the failures
  // still pending.
  EchecsProfils = static_cast<int32_t>(std::min<long>(nombre, INT32_MAX));
  MessageEchec = DepuisUtf8(*fin == ' ' ? fin + 1 : fin);
  return true;
}

void TMessagerieServeurPrincipal::EchouerSiDemande() {
  if (EchecsProfils == 0) return;
  // Counted down before the throw, which would otherwise skip it and make the failures endless.
  --EchecsProfils;
  throw Exception(MessageEchec);
}

TArrayProfilMessagerie TServiceProfilsMessageriePrincipal::RecupererListe() {
  FJournal.Noter("RecupererListe");
  FMessagerie.EchouerSiDemande();
  return FMessagerie.Profils;
}

void TServiceProfilsMessageriePrincipal::AjouterProfil(const TypeProfilMessagerie& AProfil) {
  FJournal.Noter("AjouterProfil " + EnUtf8(AProfil.Nom));
  FMessagerie.EchouerSiDemande();
  TypeProfilMessagerie profil = AProfil;
  // The identifier sent by the caller is overwritten, hence the copy of the constant parameter.
  profil.Identifiant = TKzFactoryGUID::CreateGUID();
  FMessagerie.Profils.push_back(std::move(profil));
}

void TServiceProfilsMessageriePrincipal::ModifierProfil(const String& AIdentifiant,
                                                        const TypeProfilMessagerie& AProfil) {
  FJournal.Noter("ModifierProfil " + EnUtf8(AIdentifiant) + " " + EnUtf8(AProfil.Nom));
  FMessagerie.EchouerSiDemande();
  TypeProfilMessagerie& profil = Profil(AIdentifiant);
  profil = AProfil;
  // The assignment above replaced the whole profile, including its identifier; putting it back
  // keeps the profile reachable under the one the caller used.
  profil.Identifiant = AIdentifiant;
}

void TServiceProfilsMessageriePrincipal::SupprimerProfil(const String& AIdentifiant) {
  FJournal.Noter("SupprimerProfil " + EnUtf8(AIdentifiant));
  FMessagerie.EchouerSiDemande();
  TypeProfilMessagerie& profil = Profil(AIdentifiant);
  // Profil returns a reference into the array itself, so the distance from data() is the index to
  // erase. A copy would make this subtraction meaningless.
  FMessagerie.Profils.erase(FMessagerie.Profils.begin() + (&profil - FMessagerie.Profils.data()));
}

TypeProfilMessagerie& TServiceProfilsMessageriePrincipal::Profil(const String& AIdentifiant) {
  for (TypeProfilMessagerie& profil : FMessagerie.Profils)
    if (profil.Identifiant == AIdentifiant) return profil;
  throw Exception(u"Profil inconnu : " + AIdentifiant);
}

void TServiceProfilsMessageriePrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceProfilsMessagerie>(
      DecrireService<IServiceProfilsMessagerie>(0), kTypeClientTous, false));
}

bool TServiceEnvoiMailServeurPrincipal::PermetEnvoi() {
  FJournal.Noter("PermetEnvoi");
  return FMessagerie.PermetEnvoi;
}

String TServiceEnvoiMailServeurPrincipal::GetJournal(const TypeCategoriesJournal& ACategories,
                                                     int32_t AIndiceJournal) {
  std::string categories;
  // Categories "a" and "b" with number 3 are noted as "GetJournal a,b 3"; they do not filter the
  // text returned.
  for (const String& categorie : ACategories)
    categories += (categories.empty() ? "" : ",") + EnUtf8(categorie);
  FJournal.Noter("GetJournal " + categories + " " + std::to_string(AIndiceJournal));
  return FMessagerie.Journal;
}

void TServiceEnvoiMailServeurPrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceEnvoiMailServeur>(
      DecrireService<IServiceEnvoiMailServeur>(0), kTypeClientTous, false));
}
