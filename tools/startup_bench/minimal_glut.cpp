// The floor of the start-up benchmark: the least a freeglut program does to
// show one frame in a window like the game's (800 by 600, RGB, double
// buffered, with depth): open it, clear it, draw one triangle, swap.
#include <GL/glut.h>

namespace {

void display() {
    glClearColor(0, 0, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 1, 0);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0, 0.5f);
    glEnd();
    glutSwapBuffers();
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("minimal");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
