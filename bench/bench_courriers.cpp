// Header encoding of mail subjects of 10, 50 and 200 words (every other word accented) and of a
// quoted display name of 8 and 16 gaps, each beside a plain copy of the same line. x_copie is the
// encoding's time over the copy's; ns_par_caractere the encoding's cost per character of the
// line, which should stay flat as subjects grow. Then a whole mail with a 1 MiB attachment beside
// OpenSSL's base64 of the same bytes: x_base64 is the mail's time over that bound.

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <vector>

#include "CommunProduits/Internet/CourrierHtml.h"
#include "CommunProduits/Internet/EncodageEnteteMime.h"

namespace {

using THorloge = std::chrono::steady_clock;

String Sujet(int AMots) {
  String sujet = u"Subject:";
  for (int i = 0; i < AMots; ++i) sujet += i % 2 ? u" réunion" : u" conseil";
  return sujet;
}

String NomCite(int ALacunes) {
  String nom = u"\"";
  for (int i = 0; i < ALacunes; ++i) nom += i % 2 ? u"(é) " : u"Zoé= ";
  return nom + u"\" <a@b.fr>";
}

void Mesurer(benchmark::State& AEtat, const String& ALigne, bool AGuillemets) {
  double encodage = 0;
  double copie = 0;
  for (auto _ : AEtat) {
    const auto debut = THorloge::now();
    benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(ALigne, AGuillemets));
    const auto milieu = THorloge::now();
    String double_ = ALigne;
    benchmark::DoNotOptimize(double_);
    const auto fin = THorloge::now();
    encodage += std::chrono::duration<double, std::nano>(milieu - debut).count();
    copie += std::chrono::duration<double, std::nano>(fin - milieu).count();
  }
  AEtat.counters["x_copie"] = encodage / copie;
  AEtat.counters["ns_par_caractere"] =
      encodage / double(AEtat.iterations()) / double(ALigne.size());
}

void BM_EncoderSujet(benchmark::State& AEtat) {
  Mesurer(AEtat, Sujet(static_cast<int>(AEtat.range(0))), false);
}
BENCHMARK(BM_EncoderSujet)->Arg(10)->Arg(50)->Arg(200);

// 8 gaps: the largest name searched gap by gap; 16: the closed form.
void BM_EncoderNomCite(benchmark::State& AEtat) {
  Mesurer(AEtat, NomCite(static_cast<int>(AEtat.range(0))), true);
}
BENCHMARK(BM_EncoderNomCite)->Arg(8)->Arg(16);

void BM_EntetesEtContenuPieceJointe(benchmark::State& AEtat) {
  std::vector<uint8_t> piece(1 << 20);
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire Hélène", u"vie.scolaire@lycee.fr"};
  std::vector<unsigned char> base64(4 * ((piece.size() + 2) / 3) + 1);
  double courrier = 0;
  double borne = 0;
  for (auto _ : AEtat) {
    const auto debut = THorloge::now();
    TCourrierHtml mail(u"SEP");
    mail.SetObjet(u"Compte rendu du conseil de classe");
    mail.AjouterDestinataireDeGenre({u"Zoé Martin", u"zoe@famille.fr"},
                                    TypeGenreDestinataireEMail::gdeDirect);
    mail.SetContenuHtml(u"<html><body><p>Bonjour</p>" + TCourrierHtml::FinHTML());
    mail.AjouterPieceJointe(piece, u"compte rendu.pdf");
    benchmark::DoNotOptimize(mail.EntetesEtContenu(compte));
    const auto milieu = THorloge::now();
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(base64.data(), piece.data(), static_cast<int>(piece.size())));
    const auto fin = THorloge::now();
    courrier += std::chrono::duration<double, std::nano>(milieu - debut).count();
    borne += std::chrono::duration<double, std::nano>(fin - milieu).count();
  }
  AEtat.counters["x_base64"] = courrier / borne;
}
BENCHMARK(BM_EntetesEtContenuPieceJointe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
