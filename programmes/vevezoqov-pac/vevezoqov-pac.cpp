// vevezoqov-pac URL HOST MOMENT: reads a PAC script on its standard input and writes the answer
// of FindProxyForURL(URL, HOST) on its standard output, with MOMENT ("2026-12-14T21:05:00+01:00")
// as the time of the date functions. Exit status 0 with an answer; 1 when the script fails; 2 on
// a wrong call. The script comes from the network: the process bounds itself before reading it.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "programmes/vevezoqov-pac/EvaluateurPac.h"

namespace {

constexpr size_t kScriptMax = 1024 * 1024;
constexpr size_t kTasMax = 128 * 1024 * 1024;
constexpr rlim_t kSecondesProcesseur = 5;
constexpr rlim_t kEspaceAdressage = 256 * 1024 * 1024;

bool Borner() {
  const rlimit processeur{kSecondesProcesseur, kSecondesProcesseur};
  const rlimit coeur{0, 0};
  if (setrlimit(RLIMIT_CPU, &processeur) != 0 || setrlimit(RLIMIT_CORE, &coeur) != 0) return false;
  const rlimit espace{kEspaceAdressage, kEspaceAdressage};
  return setrlimit(RLIMIT_AS, &espace) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  TMomentPac moment;
  if (argc != 4 || !LireMomentPac(argv[3], moment)) {
    std::fprintf(stderr, "usage: vevezoqov-pac URL HOTE AAAA-MM-JJTHH:MM:SS+HH:MM < script\n");
    return 2;
  }
  if (!Borner()) {
    std::perror("setrlimit");
    return 2;
  }
  std::string script;
  char tampon[65536];
  ssize_t lus;
  while ((lus = read(STDIN_FILENO, tampon, sizeof tampon)) > 0) {
    script.append(tampon, static_cast<size_t>(lus));
    if (script.size() > kScriptMax) {
      std::fprintf(stderr, "script trop long\n");
      return 1;
    }
  }
  std::string reponse;
  std::string erreur;
  if (!EvaluerFindProxyForUrl(script, argv[1], argv[2], moment, kTasMax, reponse, erreur)) {
    std::fprintf(stderr, "%s\n", erreur.c_str());
    return 1;
  }
  std::fwrite(reponse.data(), 1, reponse.size(), stdout);
  return 0;
}
