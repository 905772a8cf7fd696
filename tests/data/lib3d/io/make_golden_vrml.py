#!/usr/bin/env python3
"""Writes one_triangle.wrl: the VRML of one visible triangle list holding
one triangle (0,0,0) (1,0,0) (0,1,0), material diffuse 0.8 0.6 0.4,
ambient 0.3, specular 1, power 64, with lights 1-7 directional, white,
pointing down and off, and the headlight on. Written by hand from the
VRML97 node syntax, not by the library."""
import math

light = "DirectionalLight\n{\n\tdirection 0.00 0.00 -1.00\n\tcolor 1.00 1.00 1.00\n\tambientIntensity 0.00\n\ton FALSE\n}\n"
shape = (
    "Shape\n{\n\tgeometry \tIndexedFaceSet\n\t{\n"
    "\t\tcoord Coordinate\n\t\t{\n\t\t\tpoint[\n"
    "\t\t\t\t0.00 0.00 0.00,\n\t\t\t\t1.00 0.00 0.00,\n\t\t\t\t0.00 1.00 0.00,\n"
    "\t\t\t]\n\t\t}\n"
    "\t\t# TRIANGLELIST\n\t\tcoordIndex[\n\t\t\t0,1,2,-1\n\t\t]\n"
    "\t\tcolorPerVertex FALSE\n\t}\n"
    "\tappearance Appearance\n\t{\n\t\tmaterial Material\n\t\t{\n"
    "\t\t\tambientIntensity 0.30\n\t\t\tdiffuseColor 0.80 0.60 0.40\n\t\t\tspecularColor 1.00 1.00 1.00\n"
    "\t\t\tshininess 0.50\n\t\t\ttransparency 0.00\n\t\t}\n\t}\n"
    "}\n"
)
navigation = "NavigationInfo\n{\n\tspeed %.2f\n\theadlight TRUE\n}\n" % math.sqrt(2)
open("one_triangle.wrl", "w", newline="\n").write("#VRML V2.0 utf8\n" + light * 7 + shape + navigation)
