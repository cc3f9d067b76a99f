/*
 * Holds the command list as one string and writes it to standard output when printHelp is called.
 * The list is text only: a key changed in the keyboard handlers has to be changed here by hand.
 */
#include "shell/help_text.h"

#include <cstdio>

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this file.
const char* const helpText =
    "                           Vilarota\n\n"
    "Um jogo de fundar cidades ao volante - equipe Vilarota\n\n"
    "Comandos:\n"
    "q - cria casa\n"
    "w - cria comercio\n"
    "e - cria industria\n"
    "r - cria estrada\n"
    "a - cria arvore\n\n"
    "y - destroi arvore e estrada (segure e passe por cima)\n\n"
    "f - muda referencial F (para estradas e florestas) / I (para alinhar objetos)\n\n"
    "p - troca dia e noite\n\n"
    "seta_cima  \t- vai para frente\n"
    "seta_baixo \t- vai para tras\n"
    "seta_esquerda \t- gira para esquerda\n"
    "sera_direita \t- gira para direita\n"
    "o\t\t\t\t- gira angulos inteiros de 15 graus\n"
    "espaco \t- freia\n"
    "z - vai pra esquerda\n"
    "x - vai pra direita\n\n"
    "m - liga/desliga musica\n"
    "t - liga/desliga textura\n"
    "k - liga/desliga animacoes (golfinho,aviao)\n"
    "c - liga/desliga coordenadas\n"
    "n - liga/desliga contadores de residencia, comercio, industria\n\n"
    "l - liga/desliga linhas\n\n"
    "1 - visao principal\n"
    "2 - visao de cima\n"
    "3 - visao de pessoa\n"
    "2 - visao de pequeno\n\n"
    "s - salva jogo\n"
    "\nDICA: Olhe o manual para ver como obter melhores resultados no jogo.";

void printHelp() {
    // The text is not a format string, so a % in it needs no doubling.
    std::fputs(helpText, stdout);
    std::fflush(stdout);
}
