// Entry point of the GL tests: one real 800 by 600 double-buffered window with
// a depth buffer, current for every test, then GoogleTest.
#include <GL/glut.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
